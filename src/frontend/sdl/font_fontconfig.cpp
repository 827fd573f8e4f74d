#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <string>
#include <type_traits>

#include "frontend/sdl/font_file.h"

namespace frontend {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

// fontconfig is asked only when the font is in none of the usual places, so it is opened then:
// linked, it and its relocations sat in every window's memory for nothing.
struct Fontconfig {
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;

    // False when the library or one of its functions is missing.
    bool open(void* lib) {
        auto get = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(initLoadConfigAndFonts, "FcInitLoadConfigAndFonts") &&
               get(patternCreate, "FcPatternCreate") &&
               get(patternAddString, "FcPatternAddString") &&
               get(patternAddInteger, "FcPatternAddInteger") &&
               get(configSubstitute, "FcConfigSubstitute") &&
               get(defaultSubstitute, "FcDefaultSubstitute") && get(fontMatch, "FcFontMatch") &&
               get(patternGetString, "FcPatternGetString") &&
               get(patternGetInteger, "FcPatternGetInteger") &&
               get(patternDestroy, "FcPatternDestroy") && get(configDestroy, "FcConfigDestroy");
    }
};

std::string ask(const Fontconfig& fc) {
    // A configuration of its own for the one question, so nothing of fontconfig stays behind.
    FcConfig* config = fc.initLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    FcPattern* pattern = fc.patternCreate();
    fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    fc.patternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    fc.configSubstitute(config, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = fc.fontMatch(config, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int weight = 0;
        if (fc.patternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            fc.patternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == kFamily &&
            weight >= FC_WEIGHT_BOLD)
            found = reinterpret_cast<const char*>(file);
        fc.patternDestroy(match);
    }
    fc.patternDestroy(pattern);
    fc.configDestroy(config);
    return found;
}

}  // namespace

std::string fontconfigFont() {
    // Left open: the question is asked once a process, and a library closed under whatever of
    // it may still be registered (a thread key, an exit handler) would be a crash later.
    void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return {};
    Fontconfig fc;
    return fc.open(lib) ? ask(fc) : std::string();
}

}  // namespace frontend
