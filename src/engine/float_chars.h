#pragma once

namespace engine {

// A float as the shortest text that reads back as the same float, formatted as std::to_chars
// formats it ("372", "-0.5", "1e+06", "1e-04"). Writes at most 16 characters from `first`
// (no terminator) and returns the end. The standard library's own where it has one; the browser
// build's lacks it, and shortestFloatText is what it uses instead.
char* floatChars(char* first, char* last, float v);

// The same from snprintf and strtof, for a standard library without float to_chars.
char* shortestFloatText(char* first, char* last, float v);

}  // namespace engine
