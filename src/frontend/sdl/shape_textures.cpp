#include "frontend/sdl/shape_textures.h"

#include <vector>

#include "frontend/sdl/icons.h"

namespace frontend {

namespace {

uint32_t packed(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

}  // namespace

ShapeTextures::~ShapeTextures() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* ShapeTextures::upload(const Mask& mask, SDL_Color rgb, SDL_BlendMode blend) {
    if (mask.w <= 0 || mask.h <= 0) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(mask.w) * mask.h);
    uint32_t colour = packed(rgb);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<uint32_t>(mask.a[i]) << 24) | colour;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), mask.w, mask.h, 32,
                                                        mask.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        ++made_;
    }
    return t;
}

template <class Make>
SDL_Texture* ShapeTextures::get(const Key& key, Make&& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(key, Entry{make(), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* ShapeTextures::solid(SDL_Color rgb) {
    return get({Kind::Solid, 1, 1, packed(rgb), {}}, [&] {
        Mask m{1, 1, {255}};
        return upload(m, rgb, SDL_BLENDMODE_NONE);
    });
}

SDL_Texture* ShapeTextures::corner(int radius, Corner which, SDL_Color rgb) {
    if (radius <= 0) return nullptr;
    return get({Kind::Corner, radius, static_cast<int>(which), packed(rgb), {}}, [&] {
        Mask m = cornerMask(radius);
        Mask out = m;
        bool flipX = which == Corner::TopRight || which == Corner::BottomRight;
        bool flipY = which == Corner::BottomLeft || which == Corner::BottomRight;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                out.a[static_cast<size_t>(y) * m.w + x] =
                    m.at(flipX ? m.w - 1 - x : x, flipY ? m.h - 1 - y : y);
        return upload(out, rgb, SDL_BLENDMODE_BLEND);
    });
}

SDL_Texture* ShapeTextures::disc(int diameter, SDL_Color rgb) {
    if (diameter <= 0) return nullptr;
    return get({Kind::Disc, diameter, diameter, packed(rgb), {}},
               [&] { return upload(discMask(diameter), rgb, SDL_BLENDMODE_BLEND); });
}

SDL_Texture* ShapeTextures::glow(int diameter, SDL_Color rgb) {
    if (diameter <= 0) return nullptr;
    return get({Kind::Glow, diameter, diameter, packed(rgb), {}},
               [&] { return upload(glowMask(diameter), rgb, SDL_BLENDMODE_ADD); });
}

SDL_Texture* ShapeTextures::ring(int w, int h, int radius, int thickness, SDL_Color rgb) {
    if (w <= 0 || h <= 0 || thickness <= 0) return nullptr;
    // Radius and thickness share the key's name slot: rings are few and made once.
    std::string shape = std::to_string(radius) + "/" + std::to_string(thickness);
    return get({Kind::Ring, w, h, packed(rgb), shape},
               [&] { return upload(ringMask(w, h, radius, thickness), rgb, SDL_BLENDMODE_BLEND); });
}

SDL_Texture* ShapeTextures::icon(const std::string& name, int w, int h, SDL_Color rgb) {
    if (w <= 0 || h <= 0) return nullptr;
    IconDraw draw = findIcon(name);
    if (!draw) return nullptr;
    return get({Kind::Icon, w, h, packed(rgb), name}, [&] {
        IconCanvas canvas;
        draw(canvas);
        return upload(canvas.rasterize(w, h), rgb, SDL_BLENDMODE_BLEND);
    });
}

void ShapeTextures::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace frontend
