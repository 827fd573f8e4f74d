#include "game/board/placement.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "game/board/geometry.h"

namespace board {

namespace {

// The index of the cell line a coordinate lies on, or −1 when it lies between or off them.
int lineOf(float v, float first, float step, int count) {
    for (int i = 0; i < count; ++i)
        if (v == first + step * static_cast<float>(i)) return i;
    return -1;
}

std::string number(float v) {
    if (std::isnan(v)) return "NaN";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string placementFault(const std::vector<float>& xs, const std::vector<float>& ys) {
    if (xs.size() != ys.size())
        return std::to_string(xs.size()) + " X but " + std::to_string(ys.size()) + " Y";
    // taken[column][row]: the entry lying there, or −1.
    std::array<std::array<int, kRows>, kColumns> taken;
    for (auto& column : taken) column.fill(-1);
    for (size_t i = 0; i < xs.size(); ++i) {
        const int c = lineOf(xs[i], kLeftColumnX, kCell, kColumns);
        const int r = lineOf(ys[i], kTopRowY, -kCell, kRows);
        const std::string at =
            "entry " + std::to_string(i) + " at (" + number(xs[i]) + ", " + number(ys[i]) + ")";
        if (c < 0) return at + " is off the five columns";
        if (r < 0) return at + " is off the seven rows";
        if (taken[c][r] >= 0)
            return at + " shares its cell with entry " + std::to_string(taken[c][r]);
        taken[c][r] = static_cast<int>(i);
    }
    // Blocks hang from the top: under an empty cell nothing may hang.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 1; r < kRows; ++r)
            if (taken[c][r] >= 0 && taken[c][r - 1] < 0)
                return "entry " + std::to_string(taken[c][r]) +
                       " hangs under an empty cell (column " + std::to_string(c) + ", row " +
                       std::to_string(r) + ")";
    return {};
}

}  // namespace board
