#include "frontend/sdl/shape_textures.h"

#include <algorithm>
#include <vector>

#include "frontend/sdl/icons.h"

namespace frontend {

namespace {

uint32_t packed(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

bool takes(const SDL_RendererInfo& info, uint32_t format) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

// The target's colour layout with an alpha byte, for the 32-bit layouts SDL blends fast.
uint32_t withAlpha(uint32_t format) {
    switch (format) {
        case SDL_PIXELFORMAT_RGB888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            return format;
    }
}

}  // namespace

TextureFormats TextureFormats::of(SDL_Renderer* renderer, uint32_t format) {
    TextureFormats f;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return f;
    f.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Window* w = SDL_RenderGetWindow(renderer)) format = SDL_GetWindowPixelFormat(w);
    if (SDL_BYTESPERPIXEL(format) != 4 || !takes(info, format)) return f;
    f.opaque = format;
    if (uint32_t a = withAlpha(format); SDL_ISPIXELFORMAT_ALPHA(a) && takes(info, a)) f.blended = a;
    return f;
}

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
    const int pitch = mask.w * 4;
    if (formats_.blended != SDL_PIXELFORMAT_ARGB8888 &&
        SDL_ConvertPixels(mask.w, mask.h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), pitch,
                          formats_.blended, pixels.data(), pitch) != 0)
        return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, formats_.blended, SDL_TEXTUREACCESS_STATIC, mask.w, mask.h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels.data(), pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        ++made_;
    }
    return t;
}

ShapeTextures::Key ShapeTextures::key(Kind kind, SDL_Color rgb, int a, int b, int c, int d) {
    auto word = [](int hi, int lo) {
        return static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32 | static_cast<uint32_t>(lo);
    };
    return {static_cast<uint64_t>(kind) << 32 | packed(rgb), word(a, b), word(c, d)};
}

template <class Make>
SDL_Texture* ShapeTextures::get(const Key& k, Make&& make) {
    auto it = entries_.find(k);
    if (it == entries_.end()) {
        Entry e{make(), 0, 0};
        int w = 0, h = 0;
        if (e.texture && SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h) == 0)
            e.bytes = static_cast<size_t>(w) * h * 4;
        it = entries_.emplace(k, e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* ShapeTextures::band(SDL_Color rgb, int width) {
    if (width <= 0) return nullptr;
    // Widths round up to a multiple of 32, so a colour needs a band or two whatever it fills;
    // and one pixel more, so rows are no multiple of 8 bytes apart: on aligned rows SDL copies
    // with stores that bypass the cache, several times slower on rows this short.
    width = (width + 31) / 32 * 32 + 1;
    return get(key(Kind::Band, rgb, width, kBandRows), [&]() -> SDL_Texture* {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, kBandRows, 32, formats_.opaque);
        if (!s) return nullptr;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb.r, rgb.g, rgb.b));
        SDL_Texture* t = SDL_CreateTexture(renderer_, formats_.opaque, SDL_TEXTUREACCESS_STATIC,
                                           width, kBandRows);
        if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            ++made_;
        }
        return t;
    });
}

SDL_Texture* ShapeTextures::corner(int radius, Corner which, SDL_Color rgb) {
    if (radius <= 0) return nullptr;
    return get(key(Kind::Corner, rgb, radius, static_cast<int>(which)), [&] {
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
    return get(key(Kind::Disc, rgb, diameter, diameter),
               [&] { return upload(discMask(diameter), rgb, SDL_BLENDMODE_BLEND); });
}

SDL_Texture* ShapeTextures::glow(int diameter, SDL_Color rgb) {
    if (diameter <= 0) return nullptr;
    return get(key(Kind::Glow, rgb, diameter, diameter),
               [&] { return upload(glowMask(diameter), rgb, SDL_BLENDMODE_ADD); });
}

SDL_Texture* ShapeTextures::glow(int diameter, SDL_Color rgb, int holeW, int holeH) {
    if (diameter <= 0) return nullptr;
    if (holeW <= 0 || holeH <= 0) return glow(diameter, rgb);
    return get(key(Kind::Glow, rgb, diameter, diameter, holeW, holeH),
               [&] { return upload(glowMask(diameter, holeW, holeH), rgb, SDL_BLENDMODE_ADD); });
}

SDL_Texture* ShapeTextures::ring(int w, int h, int radius, int thickness, SDL_Color rgb) {
    if (w <= 0 || h <= 0 || thickness <= 0) return nullptr;
    return get(key(Kind::Ring, rgb, w, h, radius, thickness),
               [&] { return upload(ringMask(w, h, radius, thickness), rgb, SDL_BLENDMODE_BLEND); });
}

SDL_Texture* ShapeTextures::icon(const std::string& name, int w, int h, SDL_Color rgb) {
    if (w <= 0 || h <= 0) return nullptr;
    IconDraw draw = findIcon(name);
    if (!draw) return nullptr;
    // Keyed by its drawing: names that share one draw the same picture.
    Key k = key(Kind::Icon, rgb, w, h);
    k.extra = reinterpret_cast<uintptr_t>(draw);
    return get(k, [&] {
        IconCanvas canvas;
        draw(canvas);
        return upload(canvas.rasterize(w, h), rgb, SDL_BLENDMODE_BLEND);
    });
}

void ShapeTextures::endFrame(size_t spareBytes) {
    size_t spare = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            if (it->second.lastUsed != frame_) spare += it->second.bytes;
            ++it;
        }
    }
    if (spare > spareBytes) {
        std::vector<std::pair<uint64_t, Key>> unused;
        for (const auto& [k, e] : entries_)
            if (e.lastUsed != frame_) unused.emplace_back(e.lastUsed, k);
        std::sort(unused.begin(), unused.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [lastUsed, k] : unused) {
            if (spare <= spareBytes) break;
            auto it = entries_.find(k);
            spare -= it->second.bytes;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            entries_.erase(it);
        }
    }
    ++frame_;
}

}  // namespace frontend
