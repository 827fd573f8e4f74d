#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// A short fingerprint of some bytes (64-bit FNV-1a and the length, as hex): enough to tell two
// versions of a small file apart, not a defence against anyone forging one.
std::string digestOf(std::span<const std::uint8_t> bytes);

}  // namespace engine
