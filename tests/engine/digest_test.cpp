// The stored fingerprints' hash: 64-bit FNV-1a as published, so a board file's stored digest and
// a recording's state digests read the same in every build.
#include "engine/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Known {
    const char* name;
    const char* bytes;
    std::uint64_t hash;
    const char* digest;
};

class KnownHashes : public ::testing::TestWithParam<Known> {};

TEST_P(KnownHashes, AreThePublishedOnes) {
    const Known& k = GetParam();
    const std::string text = k.bytes;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(engine::fnv1a(text), k.hash);
    EXPECT_EQ(engine::fnv1a(bytes), k.hash);
    EXPECT_EQ(engine::digestOf(bytes), k.digest);
}

INSTANTIATE_TEST_SUITE_P(
    Fnv1a, KnownHashes,
    ::testing::Values(Known{"Empty", "", 0xcbf29ce484222325ull, "cbf29ce484222325-0"},
                      Known{"OneLetter", "a", 0xaf63dc4c8601ec8cull, "af63dc4c8601ec8c-1"},
                      Known{"AWord", "foobar", 0x85944171f73967e8ull, "85944171f73967e8-6"}),
    [](const ::testing::TestParamInfo<Known>& info) { return info.param.name; });

TEST(Fnv1a, GoesOnFromAnEarlierPart) {
    EXPECT_EQ(engine::fnv1a("bar", engine::fnv1a("foo")), engine::fnv1a("foobar"));
}

}  // namespace
