#pragma once
#include <cstdint>
#include <string>

// How every score, best score and diamond count is shown: a whole number with "." between groups
// of three digits ("12.000"), independent of the machine's locale.
//  - The whole value shown is the float's exact value rounded to the nearest integer, halves away
//    from zero (as the "N0" format does); above 2^24 that is the float's exact value, so
//    999999995904 shows as "999.999.995.904", not a rounded "1.000.000.000.000".
//  - Negative values keep their sign ("-1.234"); anything that rounds to zero shows "0", never
//    "-0".
//  - NaN and the infinities show "0": a broken count should not fill a label with noise.
std::string numberDisplay(float value);
// The same display for a whole number that a float cannot hold exactly (a leaderboard's 64-bit
// score): "2.147.483.647".
std::string wholeNumberDisplay(int64_t value);
