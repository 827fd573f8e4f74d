// Feeds arbitrary bytes to the board-file reader: three streams, as the game reads them.
// Whatever decodes must also survive a write and read back unchanged.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void roundTripStrings(const std::vector<std::string>& list) {
    const std::vector<std::uint8_t> bytes = engine::nrbf::writeStringList(list);
    engine::nrbf::Reader again(bytes);
    auto r = again.readStringList();
    check(r.ok() && again.atEnd() && r.value == list);
}

void roundTripFloats(const std::vector<float>& list) {
    const std::vector<std::uint8_t> bytes = engine::nrbf::writeFloatList(list);
    engine::nrbf::Reader again(bytes);
    auto r = again.readFloatList();
    // Bitwise: NaN payloads must survive too.
    check(
        r.ok() && again.atEnd() &&
        std::equal(r.value.begin(), r.value.end(), list.begin(), list.end(), [](float a, float b) {
            return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::nrbf::Reader reader(std::span<const std::uint8_t>(data, size));
    auto tags = reader.readStringList();
    if (!tags.ok()) return 0;
    check(tags.value.size() <= static_cast<std::size_t>(engine::nrbf::kMaxEntries));
    roundTripStrings(tags.value);
    for (int i = 0; i < 2; ++i) {
        auto floats = reader.readFloatList();
        if (!floats.ok()) return 0;
        roundTripFloats(floats.value);
    }
    check(reader.offset() <= size);
    return 0;
}
