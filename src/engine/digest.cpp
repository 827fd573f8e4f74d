#include "engine/digest.h"

#include <cstdio>

namespace engine {

std::string digestOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    char out[48];
    std::snprintf(out, sizeof out, "%016llx-%zx", static_cast<unsigned long long>(h), bytes.size());
    return out;
}

}  // namespace engine
