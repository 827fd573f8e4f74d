#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/word_hash.h"
#include "frontend/sdl/draw_list.h"
#include "frontend/sdl/mask.h"

namespace frontend {

// The pixel formats that let the software renderer take its fast copies onto a target: opaque
// pictures in the target's own format (a copy is then a memcpy a row), translucent ones with
// the target's colour layout plus alpha (its per-pixel blend has a fast loop only for those).
struct TextureFormats {
    uint32_t opaque = SDL_PIXELFORMAT_ARGB8888;
    uint32_t blended = SDL_PIXELFORMAT_ARGB8888;
    bool software = true;  // SDL's software renderer, whose own fill is slow on short rows

    // For a target of `format` (SDL_PIXELFORMAT_UNKNOWN: the renderer's window's, if it has
    // one), as far as the renderer takes textures in those formats.
    static TextureFormats of(SDL_Renderer* renderer, uint32_t format);
};

// Textures of coverage masks (corners, discs, glows, icons) in a given colour, made at the exact
// pixel size they are drawn at, so no copy is ever scaled or colour-modulated: in SDL's software
// renderer both leave the fast blitters and cost several times as much. Each is made once and
// dropped after it goes unused for a while. Alpha is still modulated when a caller fades one.
class ShapeTextures {
  public:
    explicit ShapeTextures(SDL_Renderer* renderer, TextureFormats formats = {})
        : renderer_(renderer), formats_(formats) {}
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // An opaque band of a colour in the target's format, at least `width` pixels wide and
    // kBandRows high: copied unscaled, band under band, it is the fastest opaque fill the
    // software renderer has (its own fill streams past the cache, slow for narrow shapes, and
    // a stretched copy goes pixel by pixel).
    SDL_Texture* band(SDL_Color rgb, int width);
    static constexpr int kBandRows = 16;
    // What a draw list needs of the textures asked for most: the texture, a number of the
    // table's own (kTextureIds and up: new for every entry it makes) and the size, so that
    // the list asks SDL nothing of them. Bands and corners are drawn only this way.
    using Known = DrawList::Known;
    static constexpr uint64_t kTextureIds = DrawList::kOwnNumbers;
    const Known& bandFor(SDL_Color rgb, int width);
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    // One corner of a rounded rectangle, stored already mirrored: flipped copies are slow too.
    SDL_Texture* corner(int radius, Corner which, SDL_Color rgb);
    // All four, in Corner's order, as corner() gives them: a frame asks for the same few again
    // and again (two for every block), and the second time on they come from a memo of the
    // frame, one small look-up for the four.
    using Corners = Known[4];
    const Corners& corners(int radius, SDL_Color rgb);
    SDL_Texture* disc(int diameter, SDL_Color rgb);
    // Additive. `mask` (optional) gets the coverage the texture was made from, kept as long as
    // the texture: its pixels are that coverage as alpha over `rgb`.
    SDL_Texture* glow(int diameter, SDL_Color rgb, const Mask** mask = nullptr);
    // A glow that leaves a soft-edged `holeW` x `holeH` middle clear (a label's place).
    SDL_Texture* glow(int diameter, SDL_Color rgb, int holeW, int holeH,
                      const Mask** mask = nullptr);
    // The same glow for a target the draw list adds glows to by hand: with `coverageOnly`, one
    // not made yet gets its coverage alone, no texture (`texture` null), and `id` (with the top
    // bit set, apart from every texture's number) tells that coverage from any other.
    struct Glow {
        SDL_Texture* texture = nullptr;
        const Mask* mask = nullptr;
        uint64_t id = 0;
    };
    Glow glowFor(int diameter, SDL_Color rgb, int holeW, int holeH, bool coverageOnly);
    static constexpr uint64_t kCoverageIds = uint64_t{1} << 63;
    // A rounded rectangle's outline, `thickness` pixels wide, `w` x `h` in all.
    SDL_Texture* ring(int w, int h, int radius, int thickness, SDL_Color rgb);
    // Null when the icon is unknown or the size is empty.
    SDL_Texture* icon(const std::string& name, int w, int h, SDL_Color rgb);

    // Ends a frame: textures unused for `kKeepFrames` frames are destroyed, and sooner, the
    // longest unused first, while those unused this frame hold more than `spareBytes`. (A glow
    // ringing an animated number is made anew whenever the number's size changes, several times
    // in each merge: kept their whole keep, a chain's glows held a megabyte at 450x800.)
    // Each texture destroyed is added to `dropped` when given.
    void endFrame(size_t spareBytes, std::vector<SDL_Texture*>* dropped = nullptr);
    size_t size() const { return count_; }
    int made() const { return made_; }  // textures created so far

    static constexpr uint64_t kKeepFrames = 120;

  private:
    enum class Kind { Band, Corner, Disc, Glow, Icon, Ring };
    // Everything a texture is made from, in three words: the kind and colour, two sizes, and
    // what else shapes it (a hole's size, a ring's radius and thickness, an icon's drawing).
    // Looked up a dozen times for every tile painted, so it is built and hashed with no string.
    struct Key {
        uint64_t head, size, extra;
        bool operator==(const Key& o) const {
            return head == o.head && size == o.size && extra == o.extra;
        }
    };
    static Key key(Kind kind, SDL_Color rgb, int a, int b, int c = 0, int d = 0);
    struct KeyHash {
        size_t operator()(const Key& k) const {
            engine::WordHash h;
            h.add(k.head), h.add(k.size), h.add(k.extra);
            return h.value();
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        std::unique_ptr<Mask> mask;  // glows only: what the texture shows
        uint64_t serial = 0;         // this entry's number among all this table has held
        size_t bytes = 0;            // the texture's pixels and the coverage kept
        int w = 0, h = 0;            // the texture's size
        Known known() const { return {texture, kTextureIds | serial, w, h}; }
    };
    // The table is open-addressed (linear probing, at most half full, keys and entries in
    // the slots): a look-up is one hash and, mostly, one slot, with no node to chase.
    struct Slot {
        Key key{};
        Entry entry;
        bool used = false;
    };
    size_t home(const Key& k) const { return KeyHash{}(k) & (slots_.size() - 1); }
    void grow();
    void eraseAt(size_t i);
    void dropAt(size_t i);                          // destroys the slot's texture and empties it
    void grew(Entry& e, size_t bytes);              // `e` holds `bytes` more
    std::vector<SDL_Texture*>* dropped_ = nullptr;  // endFrame's, while it runs
    size_t slotOf(const Key& k) const;  // the slot holding `k`; the table's size if none
    void dropLongestUnused(size_t spareBytes);
    template <class Make>
    Entry& get(const Key& k, Make&& make);
    Glow glowEntry(const Key& k, Mask (*make)(int, int, int), int d, int holeW, int holeH,
                   SDL_Color rgb, bool coverageOnly);
    SDL_Texture* upload(const Mask& mask, SDL_Color rgb, SDL_BlendMode blend);

    // This frame's last answers, direct-mapped (an entry is good for the frame it was made
    // in): nothing is destroyed before the frame ends, and what they name was used this frame.
    static constexpr int kMemoBits = 6;
    static constexpr size_t kMemo = size_t{1} << kMemoBits;
    static size_t memoSlot(uint32_t rgb, int size);
    struct CornersMemo {
        uint64_t frame = ~uint64_t{0};
        uint32_t rgb = 0;
        int radius = 0;
        Corners textures{};
    };
    struct BandMemo {
        uint64_t frame = ~uint64_t{0};
        uint32_t rgb = 0;
        int width = 0;
        Known texture;
    };
    Entry& cornerEntry(int radius, Corner which, SDL_Color rgb);
    Entry& bandEntry(SDL_Color rgb, int width);  // `width` rounded up already
    CornersMemo cornersMemo_[kMemo];
    BandMemo bandMemo_[kMemo];

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    std::vector<Slot> slots_;
    size_t count_ = 0;
    uint64_t serial_ = 0;
    uint64_t frame_ = 0;
    int made_ = 0;
    size_t bytes_ = 0, usedBytes_ = 0;  // what all entries hold; those used this frame
    uint64_t oldest_ = 0;               // at most the least recent use of any entry
};

}  // namespace frontend
