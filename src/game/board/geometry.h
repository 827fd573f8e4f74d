#pragma once
#include <string>

// The board's geometry and the prices in diamonds: one place for every number that the board's
// rules, the scene data and the tests share. Play-area coordinates in canvas units; positions are
// compared by exact equality, so every cell centre is an exact float.
namespace board {

inline constexpr float kCell = 124;  // a column's width and a row's height
inline constexpr int kColumns = 5;
inline constexpr int kRows = 7;

// Columns at x −248, −124, 0, 124, 248; rows at y 372 (top) down to −372 (the lowest).
inline constexpr float kLeftColumnX = -248;
inline constexpr float kTopRowY = 372;
inline constexpr float kLowestRowY = -372;
inline constexpr float columnX(int column) {
    return kLeftColumnX + kCell * static_cast<float>(column);
}
inline constexpr float rowY(int row) {  // row 0 is the top
    return kTopRowY - kCell * static_cast<float>(row);
}

// Just under the lowest row: a start value that every row's y beats.
inline constexpr float kUnderLowestRowY = -373;

// The thrown block starts on the launch line, under the play field.
inline constexpr float kLaunchY = -500;
// A landing place at or under this is off the board: the column is full.
inline constexpr float kFullColumnY = -496;

// The column bands across the screen: a margin, then five equal bands, as fractions of the
// view's width.
inline constexpr float kBandMargin = 0.06944f;
inline constexpr float kBandWidth = 0.17222f;

// The three lowest rows (y −372, −248, −124), which the revive clears: strictly inside the band.
inline constexpr float kReviveBandLow = -373;
inline constexpr float kReviveBandHigh = -123;

// Prices in diamonds, and the captions of the buttons that charge them.
inline constexpr float kSmashPrice = 150;
inline constexpr float kPreviewPrice = 80;
inline std::string priceCaption(float price) {
    return std::to_string(static_cast<int>(price));
}

}  // namespace board
