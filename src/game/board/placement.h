#pragma once
#include <string>
#include <vector>

// Whether a saved board can lie on the cells as it is.
namespace board {

// Empty when the blocks at these play-area positions can be placed: every position is a cell
// (one of the five columns and one of the seven rows, compared exactly), no cell holds two
// blocks, and every column is filled from the top row down without a gap. Otherwise a one-line
// reason naming the first fault.
std::string placementFault(const std::vector<float>& xs, const std::vector<float>& ys);

}  // namespace board
