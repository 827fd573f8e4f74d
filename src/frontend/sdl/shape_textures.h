#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "frontend/sdl/mask.h"

namespace frontend {

// Textures of coverage masks (corners, discs, glows, icons) in a given colour, made at the exact
// pixel size they are drawn at, so no copy is ever scaled or colour-modulated: in SDL's software
// renderer both leave the fast blitters and cost several times as much. Each is made once and
// dropped after it goes unused for a while. Alpha is still modulated when a caller fades one.
class ShapeTextures {
  public:
    explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // One opaque pixel of a colour: stretched over a rectangle it is the fastest opaque fill the
    // software renderer has (its own fill streams past the cache, slow for narrow shapes).
    SDL_Texture* solid(SDL_Color rgb);
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    // One corner of a rounded rectangle, stored already mirrored: flipped copies are slow too.
    SDL_Texture* corner(int radius, Corner which, SDL_Color rgb);
    SDL_Texture* disc(int diameter, SDL_Color rgb);
    SDL_Texture* glow(int diameter, SDL_Color rgb);  // additive
    // A rounded rectangle's outline, `thickness` pixels wide, `w` x `h` in all.
    SDL_Texture* ring(int w, int h, int radius, int thickness, SDL_Color rgb);
    // Null when the icon is unknown or the size is empty.
    SDL_Texture* icon(const std::string& name, int w, int h, SDL_Color rgb);

    // Ends a frame: textures unused for `kKeepFrames` frames are destroyed.
    void endFrame();
    size_t size() const { return entries_.size(); }
    int made() const { return made_; }  // textures created so far

    static constexpr uint64_t kKeepFrames = 120;

  private:
    enum class Kind { Solid, Corner, Disc, Glow, Icon, Ring };
    using Key = std::tuple<Kind, int, int, uint32_t, std::string>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    template <class Make>
    SDL_Texture* get(const Key& key, Make&& make);
    SDL_Texture* upload(const Mask& mask, SDL_Color rgb, SDL_BlendMode blend);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
    int made_ = 0;
};

}  // namespace frontend
