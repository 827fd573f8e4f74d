#pragma once
#include <memory>
#include <string>
#include <vector>

namespace frontend {

// The TrueType file the labels are drawn with, read into memory once so every pixel size opens
// from the same bytes.
struct FontFile {
    std::string path;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    bool empty() const { return !bytes || bytes->empty(); }
};

// The places DejaVu Sans Bold is usually installed, in the order they are tried.
std::vector<std::string> fontCandidates();

// Loads `path`, or when it is empty the first of the usual places that exists. Returns false with
// a one-line reason (naming what was tried) when no font can be read.
bool loadFont(const std::string& path, FontFile& out, std::string& error);

}  // namespace frontend
