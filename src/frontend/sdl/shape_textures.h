#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/word_hash.h"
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
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    // One corner of a rounded rectangle, stored already mirrored: flipped copies are slow too.
    SDL_Texture* corner(int radius, Corner which, SDL_Color rgb);
    SDL_Texture* disc(int diameter, SDL_Color rgb);
    SDL_Texture* glow(int diameter, SDL_Color rgb);  // additive
    // A glow that leaves a soft-edged `holeW` x `holeH` middle clear (a label's place).
    SDL_Texture* glow(int diameter, SDL_Color rgb, int holeW, int holeH);
    // A rounded rectangle's outline, `thickness` pixels wide, `w` x `h` in all.
    SDL_Texture* ring(int w, int h, int radius, int thickness, SDL_Color rgb);
    // Null when the icon is unknown or the size is empty.
    SDL_Texture* icon(const std::string& name, int w, int h, SDL_Color rgb);

    // Ends a frame: textures unused for `kKeepFrames` frames are destroyed, and sooner, the
    // longest unused first, while those unused this frame hold more than `spareBytes`. (A glow
    // ringing an animated number is made anew whenever the number's size changes, several times
    // in each merge: kept their whole keep, a chain's glows held a megabyte at 450x800.)
    void endFrame(size_t spareBytes);
    size_t size() const { return entries_.size(); }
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
        size_t bytes = 0;
    };
    template <class Make>
    SDL_Texture* get(const Key& k, Make&& make);
    SDL_Texture* upload(const Mask& mask, SDL_Color rgb, SDL_BlendMode blend);

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    uint64_t frame_ = 0;
    int made_ = 0;
};

}  // namespace frontend
