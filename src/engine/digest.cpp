/*
 * Hashes bytes one at a time and prints the result as a fingerprint; both fnv1a overloads share
 * one loop, so equal bytes hash alike whichever type they come in.
 */
#include "engine/digest.h"

#include <cstdio>

namespace engine {

namespace {

template <typename Byte>
std::uint64_t fnv1aOf(std::span<const Byte> bytes, std::uint64_t hash) {
    for (Byte b : bytes) {
        // Through uint8_t first: where char is signed, 0xE9 would widen with its upper bits set
        // and change the hash.
        hash ^= static_cast<std::uint8_t>(b);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
    return fnv1aOf(bytes, hash);
}

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    return fnv1aOf(std::span<const char>(bytes.data(), bytes.size()), hash);
}

std::string digestOf(std::span<const std::uint8_t> bytes) {
    const std::uint64_t h = fnv1a(bytes);
    char out[48];
    // The hash is padded to 16 digits; no bytes at all give "cbf29ce484222325-0".
    std::snprintf(out, sizeof out, "%016llx-%zx", static_cast<unsigned long long>(h), bytes.size());
    return out;
}

}  // namespace engine
