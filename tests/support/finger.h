#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.h"

namespace test_support {

// A finger down on the middle of an object and up again, one frame of `dt` each, as the
// driver's tap does: a button clicks in the second frame.
inline void tapObject(engine::Runtime& rt, engine::Object* o, const std::string& name,
                      float dt = 1.0f / 60.0f) {
    ASSERT_NE(o, nullptr) << name << " in " << rt.sceneName();
    rt.input().press(rt.input().toScreen(o->worldPosition()));
    rt.frame(dt);
    rt.input().release();
    rt.frame(dt);
}

inline void tapObject(engine::Runtime& rt, const std::string& name, float dt = 1.0f / 60.0f) {
    tapObject(rt, rt.find(name), name, dt);
}

}  // namespace test_support
