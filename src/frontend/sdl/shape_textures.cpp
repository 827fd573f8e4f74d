#include "frontend/sdl/shape_textures.h"

#include <vector>

#include "frontend/sdl/icons.h"

namespace frontend {

ShapeTextures::~ShapeTextures() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* ShapeTextures::upload(const Mask& mask, SDL_BlendMode blend) {
    if (mask.w <= 0 || mask.h <= 0) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(mask.w) * mask.h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<uint32_t>(mask.a[i]) << 24) | 0x00FFFFFFu;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), mask.w, mask.h, 32,
                                                        mask.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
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

SDL_Texture* ShapeTextures::corner(int radius, Corner which) {
    if (radius <= 0) return nullptr;
    return get({Kind::Corner, radius, static_cast<int>(which), {}}, [&] {
        Mask m = cornerMask(radius);
        Mask out = m;
        bool flipX = which == Corner::TopRight || which == Corner::BottomRight;
        bool flipY = which == Corner::BottomLeft || which == Corner::BottomRight;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                out.a[static_cast<size_t>(y) * m.w + x] =
                    m.at(flipX ? m.w - 1 - x : x, flipY ? m.h - 1 - y : y);
        return upload(out, SDL_BLENDMODE_BLEND);
    });
}

SDL_Texture* ShapeTextures::disc(int diameter) {
    if (diameter <= 0) return nullptr;
    return get({Kind::Disc, diameter, diameter, {}},
               [&] { return upload(discMask(diameter), SDL_BLENDMODE_BLEND); });
}

SDL_Texture* ShapeTextures::glow(int diameter) {
    if (diameter <= 0) return nullptr;
    return get({Kind::Glow, diameter, diameter, {}},
               [&] { return upload(glowMask(diameter), SDL_BLENDMODE_ADD); });
}

SDL_Texture* ShapeTextures::icon(const std::string& name, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    IconDraw draw = findIcon(name);
    if (!draw) return nullptr;
    return get({Kind::Icon, w, h, name}, [&] {
        IconCanvas canvas;
        draw(canvas);
        return upload(canvas.rasterize(w, h), SDL_BLENDMODE_BLEND);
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
