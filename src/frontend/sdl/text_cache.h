#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/components.h"
#include "frontend/sdl/font_file.h"

namespace frontend {

// Rendered labels, kept between frames: a frame draws unchanged text from the cache without
// touching the font, and entries unused for a while are dropped.
class TextCache {
  public:
    // Opens the font; a font that SDL_ttf cannot read leaves the cache invalid with `error` set,
    // and every label request answers null. Labels are kept in `format`, one with alpha that the
    // target blends fast.
    TextCache(SDL_Renderer* renderer, FontFile font, uint32_t format = SDL_PIXELFORMAT_ARGB8888);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool valid() const { return valid_; }
    const std::string& error() const { return error_; }

    struct Label {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // the texture's size in pixels
        int px = 0;        // the font size it was drawn at, after shrinking to fit
        int shadow = 0;    // rows of shadow below the text (part of h)
        int pad = 0;       // the rim's width on every side (part of w and h)
    };
    // `text` drawn at `px` pixels in `rgb`, shrunk until it fits `boxW` x `boxH` pixels (a box of
    // zero does not constrain). A `shadow` above 0 adds a black drop shadow of that strength
    // under the text, in the same picture; an `outline` above 0 puts a rim of that many pixels
    // in `outlineRgb` round the glyphs instead. Null for empty text or when there is no font.
    const Label* label(const std::string& text, int px, int boxW, int boxH, SDL_Color rgb,
                       engine::Align align, uint8_t shadow = 0, int outline = 0,
                       SDL_Color outlineRgb = {0, 0, 0, 255});

    // Each texture destroyed is added to `dropped` when given.
    void endFrame(std::vector<SDL_Texture*>* dropped = nullptr);
    size_t size() const { return count_; }
    int renders() const { return renders_; }  // labels drawn by the font so far

    static constexpr uint64_t kKeepFrames = 90;
    static constexpr size_t kMaxLabels = 512;
    static constexpr int kMinPx = 4, kMaxPx = 400;

  private:
    // What a label is asked with, besides its text.
    struct Look {
        int px = 0, boxW = 0, boxH = 0;
        uint8_t r = 0, g = 0, b = 0, align = 0, shadow = 0, outline = 0, or_ = 0, og = 0, ob = 0;
        bool operator==(const Look&) const = default;
    };
    // A kept label, in a list from the one used last to the one used longest ago: ending a frame
    // looks only at the list's far end, where the labels to drop are.
    struct Entry {
        std::string text;
        Look look;
        uint64_t hash = 0;
        Label label;
        uint64_t lastUsed = 0;
        uint32_t newer = kNone, older = kNone;
    };
    static constexpr uint32_t kNone = ~0u;
    struct FontEntry {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    // The label font at `px`; with an `outline`, the face SDL_ttf strokes that many pixels wide
    // (its own face, as the stroke is a setting of the face and flushes its glyphs). Valid until
    // the next call for another size.
    TTF_Font* font(int px, int outline = 0);
    bool measure(const std::string& text, int px, int& w, int& h);
    int fit(const std::string& text, int px, int boxW, int boxH);
    static SDL_Surface* withShadow(SDL_Surface* text, int offset, uint8_t alpha);
    // A line with right-to-left script in it (a player's Arabic or Hebrew name), or with letters
    // the label font has not (Chinese, Japanese, emoji): shaped run by run, each run in its own
    // direction and in the first font that has its letters, the runs laid out in the line's.
    static bool hasRightToLeft(const std::string& text);
    bool needsRuns(TTF_Font* f, const std::string& text);
    SDL_Surface* renderMixed(TTF_Font* f, int px, const std::string& text, SDL_Color c);
    bool sizeMixed(TTF_Font* f, int px, const std::string& text, int& w, int& h);
    // The face that draws `cp` at `px`: the label font when it has it, else the first fallback
    // font (opened from its file the first time one is needed) that does.
    TTF_Font* faceFor(TTF_Font* f, int px, uint32_t cp);
    static SDL_Surface* withOutline(SDL_Surface* text, int radius, SDL_Color rgb);
    // One line in one face: the text over FreeType's stroke of its glyphs, made in time linear
    // in the picture.
    SDL_Surface* strokedLine(int px, const std::string& text, SDL_Color c, int outline,
                             SDL_Color rim);

    SDL_Renderer* renderer_;
    uint32_t format_;
    FontFile file_;
    bool ttfStarted_ = false;
    bool valid_ = false;
    std::string error_;
    static uint64_t hashOf(const std::string& text, const Look& look);
    uint32_t find(const std::string& text, const Look& look, uint64_t hash) const;
    uint32_t add(Entry e);
    void unlink(uint32_t i);
    void pushNewest(uint32_t i);
    void drop(uint32_t i, std::vector<SDL_Texture*>* dropped);

    // The labels in a deque, so a label handed out stays where it is while others are added;
    // found through an open-addressed table of their numbers (a power of two, at most half full,
    // linear probing), each slot with the label's hash beside it.
    std::deque<Entry> entries_;
    std::vector<uint32_t> free_;  // entries no label uses
    struct Slot {
        uint64_t hash = 0;
        uint32_t entry = kNone;
    };
    std::vector<Slot> slots_;
    size_t count_ = 0;
    uint32_t newest_ = kNone, oldest_ = kNone;
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0, outline = 0;
    };
    Face plain_, stroked_;
    std::vector<std::string> fallbackPaths_;
    std::map<std::pair<size_t, int>, FontEntry> fallbacks_;  // (fallback, px)
    uint64_t frame_ = 0;
    int renders_ = 0;
};

}  // namespace frontend
