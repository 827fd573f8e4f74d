#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// 64-bit FNV-1a, the hash of every stored fingerprint: small, stable across builds and machines,
// and plenty against chance agreement. `hash` goes on from an earlier part's.
inline constexpr std::uint64_t kFnv1aStart = 14695981039346656037ull;
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash = kFnv1aStart);
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnv1aStart);

// A short fingerprint of some bytes (64-bit FNV-1a and the length, as hex): enough to tell two
// versions of a small file apart, not a defence against anyone forging one.
std::string digestOf(std::span<const std::uint8_t> bytes);

}  // namespace engine
