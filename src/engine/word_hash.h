#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/color.h"
#include "engine/vec.h"

namespace engine {

// A 64-bit multiply-xorshift hash fed a value at a time: a few cycles a value, and a changed bit
// anywhere changes the whole result. For telling in-memory states apart (a frame's picture, a
// cache key), not for anything stored or compared across runs.
class WordHash {
  public:
    void add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdULL;
        h_ ^= h_ >> 32;
    }
    void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(bool v) { add(static_cast<uint64_t>(v ? 0x5bd1e995 : 0x1b873593)); }
    void add(const Vec2& v) { add(v.x), add(v.y); }
    void add(const Vec3& v) { add(v.x), add(v.y), add(v.z); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(std::string_view s) {
        add(static_cast<uint64_t>(s.size()));
        uint64_t word = 0;
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            add(word);
        }
        if (i < s.size()) {
            word = 0;
            std::memcpy(&word, s.data() + i, s.size() - i);
            add(word);
        }
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x243f6a8885a308d3ULL;
};

}  // namespace engine
