/*
 * Finds the font the labels are drawn with and brings its bytes into memory, by mapping the file
 * where the platform allows it and by reading it into a vector otherwise. loadFont tries an
 * explicit path alone; with no path it walks the given places and then asks fontconfig. Every
 * attempt goes through FontBytes::load on one object, which empties itself first, so a failed
 * attempt leaves nothing for the next. The bytes are handed out under shared ownership and stay
 * mapped until the last holder lets go.
 */
#include "frontend/sdl/font_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define UPMERGE_MAP_FONT 1
#endif

namespace frontend {

namespace {

constexpr const char* kFontName = "DejaVuSans-Bold.ttf";

constexpr std::streamoff kLargestFont = 64 << 20;  // no font is this big

// The file is opened at its end so that tellg gives the size; a failed tellg gives -1 and is
// refused along with an empty file. A short read returns false with `out` already resized, so the
// caller has to clear it.
bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0 || size > kLargestFont) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

FontBytes::~FontBytes() {
    release();
}

// Resetting the fields makes a second call harmless: load and later the destructor both come here,
// and munmap must run once for each mapping.
void FontBytes::release() {
#ifdef UPMERGE_MAP_FONT
    if (mapped_) munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
    copy_.clear();
}

bool FontBytes::load(const std::string& path) {
    release();
#ifdef UPMERGE_MAP_FONT
    // Read-only and private, as FreeType maps the fonts it opens by name: a package upgrade
    // renames a new file over the old one, and this mapping keeps the old one's pages.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        void* p = MAP_FAILED;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            st.st_size <= kLargestFont)
            p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // A mapping outlives its descriptor, so the descriptor is closed whether or not mmap
        // worked.
        close(fd);
        if (p != MAP_FAILED) {
            mapped_ = static_cast<unsigned char*>(p);
            mappedSize_ = static_cast<size_t>(st.st_size);
            return true;
        }
    }
#endif
    // Also reached when opening or mapping failed above, so plain reading gets its turn before the
    // load counts as failed.
    if (readAll(path, copy_)) return true;
    copy_.clear();
    return false;
}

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

// `out` is written only on success and `error` only on failure. An explicit path that cannot be
// read fails at once, without falling back to another font.
bool loadFont(const std::string& path, FontFile& out, std::string& error,
              const std::vector<std::string>& places) {
    auto bytes = std::make_shared<FontBytes>();
    if (!path.empty()) {
        if (!bytes->load(path)) {
            error = "cannot read the font " + path;
            return false;
        }
        out = {path, bytes};
        return true;
    }
    for (const std::string& candidate : places) {
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be looked into counts as a
        // missing file; a file that exists but does not load is passed over too.
        if (std::filesystem::is_regular_file(candidate, ec) && bytes->load(candidate)) {
            out = {candidate, bytes};
            return true;
        }
    }
    if (std::string found = fontconfigFont(); !found.empty() && bytes->load(found)) {
        out = {found, bytes};
        return true;
    }
    error = std::string("no font found: looked for ") + kFontName +
            " in the usual font folders and through fontconfig (install fonts-dejavu-core, or "
            "pass --font FILE)";
    return false;
}

}  // namespace frontend
