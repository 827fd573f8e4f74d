/*
 * Holds the engine's own float-to-text routine against std::to_chars, which serves as the
 * reference. Both are wrapped to return strings, and these are compared first on chosen values and
 * then on a large random sample.
 */
#include "engine/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string standard(float v) {
    char buf[64];
    // No terminating zero is written, so the returned end pointer decides how long the string is.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string emulated(float v) {
    char buf[64];
    return std::string(buf, engine::shortestFloatText(buf, buf + sizeof buf, v));
}

// The browser build writes floats with the emulation: the digests and the state it reports
// must read as the desktop's, character for character.
TEST(FloatChars, EmulationWritesWhatToCharsWrites) {
    // Covers both zeros, whole and broken numbers, sizes at which the notation may change, and
    // subnormals such as 1e-45.
    const float cases[] = {0.0f,    -0.0f,     1.0f,    -1.0f,       372.0f,
                           -150.5f, 0.1f,      0.25f,   1e6f,        1234567,
                           1e7f,    0.0001f,   1e-5f,   123456.7f,   3.4e38f,
                           1e-45f,  1.17e-38f, 2048.0f, 16384.0f,    8192.5f,
                           0.3f,    -372.25f,  1e15f,   33554432.0f, 9.5367431640625e-07f};
    for (float v : cases) EXPECT_EQ(emulated(v), standard(v)) << "for " << standard(v);
}

TEST(FloatChars, EmulationAgreesOnRandomBitPatterns) {
    // The fixed seed gives the same patterns on each run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    int differ = 0;
    std::string first;
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = rng();
        float v;
        // Copies the bits unchanged, so infinities, NaNs and subnormals can come up as well.
        std::memcpy(&v, &bits, sizeof v);
        // The counter goes up on a mismatch only, and the text is kept for the first one, so a
        // broken routine gives one message and not thousands.
        if (emulated(v) != standard(v) && differ++ == 0)
            first = standard(v) + " written as " + emulated(v);
    }
    EXPECT_EQ(differ, 0) << "first: " << first;
}

}  // namespace
