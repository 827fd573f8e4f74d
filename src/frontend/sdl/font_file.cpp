#include "frontend/sdl/font_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace frontend {

namespace {

constexpr const char* kFontName = "DejaVuSans-Bold.ttf";

bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0 || size > (64 << 20)) return false;  // no font is this big
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

std::vector<std::string> fallbackFontPaths() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                          "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"})
        if (std::filesystem::is_regular_file(p, ec)) out.push_back(p);
    return out;
}

std::vector<std::string> fontCandidates() {
    std::vector<std::string> dirs = {
        "/usr/share/fonts/truetype/dejavu",  // Debian, Ubuntu
        "/usr/share/fonts/TTF",              // Arch
        "/usr/share/fonts/dejavu",           // Fedora
        "/usr/share/fonts/dejavu-sans-fonts",
        "/usr/share/fonts/truetype",
        "/usr/local/share/fonts",
        "/usr/X11R6/lib/X11/fonts/TTF",
        "/Library/Fonts",
        "/System/Library/Fonts/Supplemental",
    };
    if (const char* home = std::getenv("HOME")) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
        dirs.push_back(std::string(home) + "/Library/Fonts");
    }
    if (const char* windir = std::getenv("WINDIR")) dirs.push_back(std::string(windir) + "/Fonts");
    std::vector<std::string> out;
    for (auto& d : dirs) out.push_back(d + "/" + kFontName);
    return out;
}

bool loadFont(const std::string& path, FontFile& out, std::string& error,
              const std::vector<std::string>& places) {
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!path.empty()) {
        if (!readAll(path, *bytes)) {
            error = "cannot read the font " + path;
            return false;
        }
        out = {path, bytes};
        return true;
    }
    for (const std::string& candidate : places) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && readAll(candidate, *bytes)) {
            out = {candidate, bytes};
            return true;
        }
    }
    if (std::string found = fontconfigFont(); !found.empty() && readAll(found, *bytes)) {
        out = {found, bytes};
        return true;
    }
    error = std::string("no font found: looked for ") + kFontName +
            " in the usual font folders and through fontconfig (install fonts-dejavu-core, or "
            "pass --font FILE)";
    return false;
}

}  // namespace frontend
