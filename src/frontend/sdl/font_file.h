#pragma once
#include <memory>
#include <string>
#include <vector>

namespace frontend {

// A font file's bytes: mapped from the file where the system can (only the pages FreeType reads
// become resident: the glyphs drawn and the tables, not the whole file), else read into memory.
class FontBytes {
  public:
    FontBytes() = default;
    ~FontBytes();
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    // Replaces what it holds with the file at `path`; false (and empty) when it cannot be read.
    bool load(const std::string& path);
    const unsigned char* data() const { return mapped_ ? mapped_ : copy_.data(); }
    size_t size() const { return mapped_ ? mappedSize_ : copy_.size(); }
    bool empty() const { return size() == 0; }

  private:
    void release();
    unsigned char* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    std::vector<unsigned char> copy_;
};

// The TrueType file the labels are drawn with, loaded once so every pixel size opens from the
// same bytes.
struct FontFile {
    std::string path;
    std::shared_ptr<const FontBytes> bytes;
    bool empty() const { return !bytes || bytes->empty(); }
};

// The places DejaVu Sans Bold is usually installed, in the order they are tried.
std::vector<std::string> fontCandidates();

// Where fontconfig has DejaVu Sans Bold, for a system that keeps its fonts somewhere else; empty
// when fontconfig knows no such font (its nearest other family does not count: the labels are
// fitted to DejaVu's shapes).
std::string fontconfigFont();

// Fonts for the letters DejaVu has not (Chinese, Japanese and Korean; emoji and symbols), from
// Debian's fonts-wqy-zenhei and fonts-symbola, in the order they are tried: those installed.
std::vector<std::string> fallbackFontPaths();

// Loads `path`, or when it is empty the first of `places` that exists, then what fontconfig
// finds. Returns false with a one-line reason (naming what was tried) when no font can be read.
bool loadFont(const std::string& path, FontFile& out, std::string& error,
              const std::vector<std::string>& places = fontCandidates());

}  // namespace frontend
