/*
 * Makes the textures of plain shapes, glows and icons when they are first asked for and keeps them
 * in an open-addressing hash table for later requests. A request becomes a key, get() finds its
 * entry or runs the maker, and makers that start from a coverage mask pass it through upload().
 * Bands and corners have a small memo in front of the table, valid for one frame. endFrame()
 * closes each frame: it drops what has gone unused, then advances the frame number by which uses
 * and memos are judged. Textures handed out during a frame therefore last until its endFrame().
 */
#include "frontend/sdl/shape_textures.h"

#include <algorithm>
#include <vector>

#include "frontend/sdl/hand_blit.h"
#include "frontend/sdl/icons.h"

namespace frontend {

namespace {

// Gives 0x00RRGGBB, so {255, 128, 0} becomes 0xFF8000. Alpha is left out: colours that differ only
// in alpha share a key and a texture.
uint32_t packed(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// What a texture's pixels take: four bytes each in every format the table makes.
size_t textureBytes(SDL_Texture* t, int* w = nullptr, int* h = nullptr) {
    int tw = 0, th = 0;
    // A null texture counts as zero bytes and leaves the caller's sizes as they were. A caller
    // that passes `w` must pass `h` too.
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return 0;
    if (w) *w = tw, *h = th;
    return static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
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
            // Other formats come back unchanged, so the caller still has to test for an alpha
            // channel.
            return format;
    }
}

}  // namespace

// Starts from the default formats and replaces each one only when the renderer lists the candidate
// among its texture formats. The two are settled separately: the opaque format can match the
// target while the blended one stays at its default.
TextureFormats TextureFormats::of(SDL_Renderer* renderer, uint32_t format) {
    TextureFormats f;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return f;
    f.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Window* w = SDL_RenderGetWindow(renderer)) format = SDL_GetWindowPixelFormat(w);
    // A format that is still unknown here has zero bytes per pixel, so it keeps the defaults too.
    if (SDL_BYTESPERPIXEL(format) != 4 || !takes(info, format)) return f;
    f.opaque = format;
    if (uint32_t a = withAlpha(format); SDL_ISPIXELFORMAT_ALPHA(a) && takes(info, a)) f.blended = a;
    return f;
}

// Must run while the renderer still exists, since destroying a renderer frees its textures as
// well.
ShapeTextures::~ShapeTextures() {
    for (Slot& s : slots_)
        if (s.used && s.entry.texture) SDL_DestroyTexture(s.entry.texture);
}

SDL_Texture* ShapeTextures::upload(const Mask& mask, SDL_Color rgb, SDL_BlendMode blend) {
    if (mask.w <= 0 || mask.h <= 0) return nullptr;
    // Every pixel is written below: not zeroed first.
    const size_t n = static_cast<size_t>(mask.w) * mask.h;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[n]);
    uint32_t colour = packed(rgb);
    // Coverage becomes the alpha and the colour is the same in each pixel, not premultiplied:
    // coverage 128 of pure red gives 0x80FF0000. The values are built as ARGB8888 and converted
    // below when the target blends in another layout.
    for (size_t i = 0; i < n; ++i) pixels[i] = (static_cast<uint32_t>(mask.a[i]) << 24) | colour;
    const int pitch = mask.w * 4;
    if (formats_.blended != SDL_PIXELFORMAT_ARGB8888 &&
        SDL_ConvertPixels(mask.w, mask.h, SDL_PIXELFORMAT_ARGB8888, pixels.get(), pitch,
                          formats_.blended, pixels.get(), pitch) != 0)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, formats_.blended, hand::textureAccess(renderer_),
                                       mask.w, mask.h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels.get(), pitch) != 0) {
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

// Packs the kind with the colour, and the four numbers in pairs, into 64-bit words. The casts
// through uint32_t keep a negative low number from spreading its sign bits over the high half.
ShapeTextures::Key ShapeTextures::key(Kind kind, SDL_Color rgb, int a, int b, int c, int d) {
    auto word = [](int hi, int lo) {
        return static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32 | static_cast<uint32_t>(lo);
    };
    return {static_cast<uint64_t>(kind) << 32 | packed(rgb), word(a, b), word(c, d)};
}

// Finds the entry for `k` or makes it. The reference is good only until the table next changes,
// because growing and erasing move entries; for the same reason `make` must not call get() itself.
// A null texture is kept like any other result, so a failed shape is not tried again through here
// until its entry is dropped.
template <class Make>
ShapeTextures::Entry& ShapeTextures::get(const Key& k, Make&& make) {
    // Keeps the table at most half full, so probing always meets an empty slot and ends: 64 slots
    // hold 32 entries, and a request that finds 32 there doubles the table first.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const size_t last = slots_.size() - 1;
    size_t i = home(k);
    for (; slots_[i].used; i = (i + 1) & last)
        if (slots_[i].key == k) {
            Entry& e = slots_[i].entry;
            // An entry's bytes join the frame's used total once, at its first use in the frame.
            if (e.lastUsed != frame_) usedBytes_ += e.bytes, e.lastUsed = frame_;
            return e;
        }
    Entry& e = slots_[i].entry;
    e = Entry{make(), frame_, nullptr, ++serial_};
    slots_[i].key = k;
    slots_[i].used = true;
    ++count_;
    grew(e, textureBytes(e.texture, &e.w, &e.h));
    return e;
}

// Sizes start at 64 and double, staying powers of two, which is what lets `& last` wrap an index
// round to the front.
void ShapeTextures::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(std::max<size_t>(64, old.size() * 2));
    const size_t last = slots_.size() - 1;
    for (Slot& s : old) {
        if (!s.used) continue;
        size_t i = home(s.key);
        while (slots_[i].used) i = (i + 1) & last;
        slots_[i] = std::move(s);
    }
}

// Empties a slot and moves up the entries after it that probed past it, so every entry stays
// reachable from its home slot without tombstones.
void ShapeTextures::eraseAt(size_t i) {
    const size_t last = slots_.size() - 1;
    for (size_t j = (i + 1) & last; slots_[j].used; j = (j + 1) & last) {
        const size_t h = home(slots_[j].key);
        // The entry at j stays when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (stays) continue;
        slots_[i] = std::move(slots_[j]);
        // The slot just vacated is the new gap, and the entries after it are judged against that
        // one.
        i = j;
    }
    slots_[i] = Slot{};
    --count_;
}

SDL_Texture* ShapeTextures::band(SDL_Color rgb, int width) {
    return bandFor(rgb, width).texture;
}

const ShapeTextures::Known& ShapeTextures::bandFor(SDL_Color rgb, int width) {
    static const Known none;
    if (width <= 0) return none;
    // Widths round up to a multiple of 32, so a colour needs a band or two whatever it fills;
    // and one pixel more, so rows are no multiple of 8 bytes apart: on aligned rows SDL copies
    // with stores that bypass the cache, several times slower on rows this short.
    width = (width + 31) / 32 * 32 + 1;
    BandMemo& m = bandMemo_[memoSlot(packed(rgb), width)];
    // Different bands can share a memo slot, so colour and width are compared as well. The frame
    // test keeps out textures that endFrame() may have destroyed, and sends the first use in each
    // frame through get(), which marks the entry as used. Later hits need no marking.
    if (m.frame != frame_ || m.rgb != packed(rgb) || m.width != width) {
        const Entry& e = bandEntry(rgb, width);
        m = {frame_, packed(rgb), width, e.texture ? e.known() : Known{}};
    }
    return m.texture;
}

ShapeTextures::Entry& ShapeTextures::bandEntry(SDL_Color rgb, int width) {
    return get(key(Kind::Band, rgb, width, kBandRows), [&]() -> SDL_Texture* {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, kBandRows, 32, formats_.opaque);
        if (!s) return nullptr;
        // Filled through a surface because the opaque format follows the target; SDL_MapRGB puts
        // the colour into that layout.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb.r, rgb.g, rgb.b));
        SDL_Texture* t = SDL_CreateTexture(renderer_, formats_.opaque,
                                           hand::textureAccess(renderer_), width, kBandRows);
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
    return cornerEntry(radius, which, rgb).texture;
}

ShapeTextures::Entry& ShapeTextures::cornerEntry(int radius, Corner which, SDL_Color rgb) {
    return get(key(Kind::Corner, rgb, radius, static_cast<int>(which)), [&] {
        Mask m = cornerMask(radius);
        // The mask is the top left corner and the other three are mirrored from it, read from `m`
        // while `out` is written. In a mask 4 wide, column 0 of a right corner comes from column
        // 3.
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

size_t ShapeTextures::memoSlot(uint32_t rgb, int size) {
    // The multiplication carries colour and size into the top bits, and the shift keeps kMemoBits
    // of them, an index below 2 to that power.
    const uint64_t k =
        (static_cast<uint64_t>(rgb) << 32 | static_cast<uint32_t>(size)) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(k >> (64 - kMemoBits));
}

const ShapeTextures::Corners& ShapeTextures::corners(int radius, SDL_Color rgb) {
    static const Corners none{};
    if (radius <= 0) return none;
    CornersMemo& m = cornersMemo_[memoSlot(packed(rgb), radius)];
    if (m.frame != frame_ || m.rgb != packed(rgb) || m.radius != radius) {
        m.frame = frame_, m.rgb = packed(rgb), m.radius = radius;
        for (Corner c :
             {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
            const Entry& e = cornerEntry(radius, c, rgb);
            // Copied out at once, because the next cornerEntry() may grow the table and move this
            // entry. A corner that could not be made is left empty.
            m.textures[static_cast<int>(c)] = e.texture ? e.known() : Known{};
        }
    }
    return m.textures;
}

SDL_Texture* ShapeTextures::disc(int diameter, SDL_Color rgb) {
    if (diameter <= 0) return nullptr;
    return get(key(Kind::Disc, rgb, diameter, diameter),
               [&] { return upload(discMask(diameter), rgb, SDL_BLENDMODE_BLEND); })
        .texture;
}

// A glow keeps its coverage beside its texture, so that a target the painter can write to
// directly is lit from it without going through SDL's generic additive blit; there it needs no
// texture at all, and gets one only if it is ever drawn through SDL.
ShapeTextures::Glow ShapeTextures::glowEntry(const Key& k, Mask (*make)(int, int, int), int d,
                                             int holeW, int holeH, SDL_Color rgb,
                                             bool coverageOnly) {
    Mask made;
    Entry& e = get(k, [&]() -> SDL_Texture* {
        made = make(d, holeW, holeH);
        return coverageOnly ? nullptr : upload(made, rgb, SDL_BLENDMODE_ADD);
    });
    // `made` is filled only when get() ran the maker, so this branch means a new entry. Its
    // coverage is counted on top of any texture bytes get() has already added.
    if (!made.a.empty()) {
        grew(e, made.a.size());
        e.mask = std::make_unique<Mask>(std::move(made));
    } else if (!coverageOnly && !e.texture && e.mask) {
        e.texture = upload(*e.mask, rgb, SDL_BLENDMODE_ADD);
        grew(e, textureBytes(e.texture, &e.w, &e.h));
    }
    Glow g;
    g.texture = e.texture;
    // The mask is owned through a pointer, so its address survives moves within the table and
    // holds until the entry is dropped.
    if (e.mask && e.mask->w == d && e.mask->h == d) g.mask = e.mask.get();
    // Each new entry has a new serial, so a glow dropped and made again does not pass for the
    // earlier one.
    g.id = kCoverageIds | e.serial;
    return g;
}

ShapeTextures::Glow ShapeTextures::glowFor(int diameter, SDL_Color rgb, int holeW, int holeH,
                                           bool coverageOnly) {
    if (diameter <= 0) return {};
    // A hole needs both sides: with either one zero or less, the request shares the entry of the
    // plain glow.
    if (holeW <= 0 || holeH <= 0)
        return glowEntry(
            key(Kind::Glow, rgb, diameter, diameter), [](int d, int, int) { return glowMask(d); },
            diameter, 0, 0, rgb, coverageOnly);
    return glowEntry(
        key(Kind::Glow, rgb, diameter, diameter, holeW, holeH),
        [](int d, int w, int h) { return glowMask(d, w, h); }, diameter, holeW, holeH, rgb,
        coverageOnly);
}

SDL_Texture* ShapeTextures::glow(int diameter, SDL_Color rgb, const Mask** mask) {
    return glow(diameter, rgb, 0, 0, mask);
}

SDL_Texture* ShapeTextures::glow(int diameter, SDL_Color rgb, int holeW, int holeH,
                                 const Mask** mask) {
    const Glow g = glowFor(diameter, rgb, holeW, holeH, false);
    if (mask) *mask = g.texture ? g.mask : nullptr;
    return g.texture;
}

SDL_Texture* ShapeTextures::ring(int w, int h, int radius, int thickness, SDL_Color rgb) {
    if (w <= 0 || h <= 0 || thickness <= 0) return nullptr;
    return get(key(Kind::Ring, rgb, w, h, radius, thickness),
               [&] { return upload(ringMask(w, h, radius, thickness), rgb, SDL_BLENDMODE_BLEND); })
        .texture;
}

SDL_Texture* ShapeTextures::icon(const std::string& name, int w, int h, SDL_Color rgb) {
    if (w <= 0 || h <= 0) return nullptr;
    IconDraw draw = findIcon(name);
    if (!draw) return nullptr;
    // Keyed by its drawing: names that share one draw the same picture.
    Key k = key(Kind::Icon, rgb, w, h);
    // The drawing function's address tells icons of the same size and colour apart.
    k.extra = reinterpret_cast<uintptr_t>(draw);
    return get(k,
               [&] {
                   IconCanvas canvas;
                   draw(canvas);
                   return upload(canvas.rasterize(w, h), rgb, SDL_BLENDMODE_BLEND);
               })
        .texture;
}

// Adds to an entry's size and to the totals together. `bytes_` covers the whole table and
// `usedBytes_` the entries used in this frame; endFrame() takes their difference as the spare, so
// dropAt() has to subtract in the same way.
void ShapeTextures::grew(Entry& e, size_t bytes) {
    e.bytes += bytes, bytes_ += bytes;
    if (e.lastUsed == frame_) usedBytes_ += bytes;
}

void ShapeTextures::dropAt(size_t i) {
    const Entry& e = slots_[i].entry;
    bytes_ -= e.bytes;
    if (e.lastUsed == frame_) usedBytes_ -= e.bytes;
    if (SDL_Texture* t = slots_[i].entry.texture) {
        SDL_DestroyTexture(t);
        // The texture is already destroyed: the list takes its address only so that the caller can
        // forget it.
        if (dropped_) dropped_->push_back(t);
    }
    slots_[i].entry.texture = nullptr;
    eraseAt(i);
}

// Returns the table's size when the key is absent; for an empty table that is the 0 returned at
// once.
size_t ShapeTextures::slotOf(const Key& k) const {
    if (slots_.empty()) return 0;
    const size_t last = slots_.size() - 1;
    for (size_t i = home(k); slots_[i].used; i = (i + 1) & last)
        if (slots_[i].key == k) return i;
    return slots_.size();
}

void ShapeTextures::endFrame(size_t spareBytes, std::vector<SDL_Texture*>* dropped) {
    dropped_ = dropped;
    // The table is gone through only when something in it may have expired: `oldest_` is at
    // most the least recent use of any entry (uses only move on, new entries are of now). An
    // entry moved up into the slot just emptied is looked at there in turn (one that comes
    // round from the front to the end is looked at twice, which does no harm).
    if (frame_ - oldest_ > kKeepFrames) {
        uint64_t oldest = frame_;
        for (size_t i = 0; i < slots_.size();) {
            Slot& s = slots_[i];
            if (s.used && frame_ - s.entry.lastUsed > kKeepFrames) {
                dropAt(i);
            } else {
                if (s.used) oldest = std::min(oldest, s.entry.lastUsed);
                ++i;
            }
        }
        oldest_ = oldest;
    }
    // With 10 MB held, 6 MB of it used in this frame and 3 MB allowed, the 4 MB of spare is too
    // much and the longest unused go. This must come before the frame number moves on, or nothing
    // would count as used in this frame.
    if (bytes_ - usedBytes_ > spareBytes) dropLongestUnused(spareBytes);
    dropped_ = nullptr;
    ++frame_;
    usedBytes_ = 0;
}

void ShapeTextures::dropLongestUnused(size_t spareBytes) {
    // Keys are collected rather than slot numbers, because each drop can move other entries.
    std::vector<std::pair<uint64_t, Key>> unused;
    size_t spare = 0;
    for (const Slot& s : slots_)
        if (s.used && s.entry.lastUsed != frame_) {
            unused.emplace_back(s.entry.lastUsed, s.key);
            spare += s.entry.bytes;
        }
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastUsed, k] : unused) {
        // Stops as soon as the rest fits: spares of 5, 3 and 2 MB, oldest first, with 5 MB
        // allowed, lose only the first.
        if (spare <= spareBytes) break;
        const size_t i = slotOf(k);
        if (i == slots_.size()) continue;
        spare -= slots_[i].entry.bytes;
        dropAt(i);
    }
}

}  // namespace frontend
