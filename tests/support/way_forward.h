#pragma once
// Stuck is a failure everywhere: a test that leaves the game with no way forward fails, even when
// everything it checked held. At its end the game runs on for as long as the safe-point watch
// allows a screen without one, and must offer the player a way by then.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.h"
#include "sim/safe_point_watch.h"

namespace test_support {

// `why` says why a test may end on a screen with no way forward; empty when it may not.
inline void expectWayForward(engine::Runtime* rt, const std::string& allowedBecause = "") {
    if (!rt || !rt->running() || !allowedBecause.empty() || ::testing::Test::HasFailure()) return;
    if (rt->quitRequested()) return;  // the app was asked to end: nothing more to do
    const int limit = static_cast<int>(sim::SafePointWatch::kStuckSeconds * 60);
    std::string way = sim::SafePointWatch::wayForward(*rt);
    for (int i = 0; i < limit && !way.empty() && rt->running(); ++i) {
        rt->frame(1.0f / 60.0f);
        way = sim::SafePointWatch::wayForward(*rt);
    }
    EXPECT_EQ(way, "") << "the test left the game stuck";
}

}  // namespace test_support
