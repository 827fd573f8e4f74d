#pragma once
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace frontend {

// A frame's drawing kept as a list of fills and texture copies, each with the clip it is drawn
// in. Played onto a target that still holds the last frame's picture, it repaints only where the
// two frames' lists differ: the pixels outside are drawn by the same operations in the same order
// in both frames, so they are already right. That is what keeps a frame in which two blocks and
// a score move from costing a whole screen of pixels.
class DrawList {
  public:
    void begin(int targetW, int targetH);
    void setClip(const SDL_Rect* clip);  // null: the whole target
    void fill(const SDL_Rect& r, SDL_Color c, SDL_BlendMode blend);
    // Fills `r` opaquely with a band of the colour `rows` high (as wide as `r` at least), copied
    // unscaled band under band: one operation, however many bands it takes.
    void bands(SDL_Texture* band, int rows, const SDL_Rect& r);
    // Copies `src` of the texture (null: all of it) onto `dst`.
    void copy(SDL_Texture* t, const SDL_Rect& dst, uint8_t alpha, const SDL_Rect* src = nullptr);
    // What the list needs of a texture: a number, unique for every texture ever made, and its
    // size. The list gives a texture its number itself, below kOwnNumbers; a caller that keeps
    // textures of its own can hand them in with numbers of its own, from there up (and never
    // the same texture both ways), and then nothing of them is asked of SDL.
    struct Known {
        SDL_Texture* texture = nullptr;
        uint64_t id = 0;
        int w = 0, h = 0;
    };
    static constexpr uint64_t kOwnNumbers = uint64_t{1} << 62;
    void copy(const Known& t, const SDL_Rect& dst, uint8_t alpha);
    void bands(const Known& band, int rows, const SDL_Rect& r);
    // Copies an additive texture unscaled onto `dst`, whose pixels are `coverage` (dst.w x dst.h,
    // kept alive as long as the texture) as alpha over `rgb` in ARGB8888. Played with a target
    // surface, it is added there by hand, as SDL would add it (see addCoverage); else by SDL.
    void additive(SDL_Texture* t, const uint8_t* coverage, SDL_Color rgb, const SDL_Rect& dst,
                  uint8_t alpha);
    // The same with no texture, for a list played with a target surface only: `id` tells this
    // coverage from any other and from every texture.
    void additive(uint64_t id, const uint8_t* coverage, SDL_Color rgb, const SDL_Rect& dst,
                  uint8_t alpha);
    // `t` was destroyed: what was kept of it goes, so a texture made at its address later is
    // asked anew.
    void forget(SDL_Texture* t);
    // Whether play() can write to `surface` by hand for a list of `w` x `h`.
    static bool writable(const SDL_Surface* surface, int w, int h);
    // Whether the SDL running is the one whose additive blit addCoverage was matched to.
    static bool addsLikeSdl();

    struct Played {
        bool whole = false;           // the whole list was drawn
        int rects = 0;                // areas repainted (whole: 1)
        int64_t pixels = 0;           // pixels of those areas
        int ops = 0;                  // operations drawn
        std::vector<SDL_Rect> areas;  // where: what a window shows anew
        int byHand = 0;               // operations written into the target surface by hand
    };
    // Draws the list. With `before` (the list last played onto this same target, whose picture
    // the target still holds), only the areas where the lists differ; without, everything.
    // `direct` (optional) is the renderer's own target, an RGB888 surface of the list's size
    // drawn 1:1, which additive copies are then written to by hand.
    Played play(SDL_Renderer* renderer, const DrawList* before,
                SDL_Surface* direct = nullptr) const;

    size_t size() const { return ops_.size(); }

    // Above this share of the target, a repaint of parts costs more than a whole one.
    static constexpr double kWholeShare = 0.6;

  private:
    struct Op {
        enum Kind : uint8_t { Fill, Copy, Bands } kind;
        SDL_BlendMode blend;  // fills
        SDL_Color color;      // fills; a copy's alpha in color.a
        SDL_Texture* texture;
        uint64_t textureId;  // what a copy draws: unique for every texture ever made
        bool scaled;         // a copy stretches a texture of more than one pixel
        bool unit;           // a copy stretches a single pixel over dst
        SDL_Rect src, dst, clip;
        SDL_Rect shown{0, 0, 0, 0};         // what it can touch: dst within its clip, never empty
        const uint8_t* coverage = nullptr;  // an additive copy's alpha, dst.w x dst.h
        SDL_Rect area() const { return shown; }
        bool sameAs(const Op& o) const;
        // Equal for operations that are the same; cheap, from what tells most of them apart.
        uint64_t key() const;
    };
    std::vector<SDL_Rect> damage(const DrawList& before) const;
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    void index(const std::vector<Op>& old, size_t from, size_t to) const;
    size_t lookUp(const std::vector<Op>& old, const Op& op, size_t from, size_t none) const;
    // Whether it drew by hand into `direct` (after the renderer's queue was flushed).
    bool draw(SDL_Renderer* renderer, const Op& op, const SDL_Rect& clip, SDL_Surface* direct,
              bool queued) const;

    // What SDL says of a texture (its number and size), kept from frame to frame until the
    // texture is forgotten (destroyed), so a frame touches no SDL texture it does not draw:
    // asking reads the texture, a cache miss for each of the hundred or so a frame lists.
    // Direct-mapped: roomy enough that few of a frame's textures share a slot (two that do
    // push each other out every frame).
    static constexpr int kKnownBits = 10;
    static constexpr size_t kKnown = size_t{1} << kKnownBits;
    static size_t knownSlot(SDL_Texture* t);
    const Known& known(SDL_Texture* t);
    Known known_[kKnown];

    // A texture's pixels, for the copies drawn by hand: a picture SDL would blend with its
    // alpha, one it would copy as it is, or neither (or not readable), which SDL draws. Asked
    // the first time such a copy is drawn and kept in a table of their own like the known ones
    // (only a frame's repainted copies look there, and the list itself is built without it).
    struct Readable {
        enum Source : uint8_t { None, Blended, Opaque };
        SDL_Texture* texture = nullptr;
        const uint8_t* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        Source source = None;
    };
    const Readable& readable(SDL_Texture* t) const;
    mutable Readable readable_[kKnown];
    bool byHand(const Op& op, const Readable** pixels) const;
    void drawByHand(const Op& op, const Readable* pixels, const SDL_Rect& clip,
                    SDL_Surface* direct) const;

    // What damage() works with, kept between frames, so a frame allocates nothing: the last
    // frame's operations by key (see index) and which of them are matched.
    struct Scratch {
        struct Slot {
            uint64_t key = 0;
            uint32_t first = kNone;
        };
        std::vector<Slot> slots;
        std::vector<uint32_t> chain;
        size_t base = 0;
        std::vector<char> matched;
    };
    mutable Scratch scratch_;
    int w_ = 0, h_ = 0;
    SDL_Rect clip_{};
    std::vector<Op> ops_;
};

}  // namespace frontend
