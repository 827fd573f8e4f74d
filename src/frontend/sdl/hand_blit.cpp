/*
 * Writes pictures and plain colours straight into a surface's 32-bit pixels, row by row. With SSE2
 * the blending loops take four pixels at a time and leave the last few of a row to a scalar
 * function with the same formula. Both must round alike, or the right edge of a picture would
 * differ from the rest, so a change to one belongs in the other. Nothing here clips or locks: the
 * rectangle must lie inside the target and the source rows must cover it.
 */
#include "frontend/sdl/hand_blit.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace frontend::hand {

namespace {

// The pitch counts bytes and may exceed the width times 4, so y is applied to a byte pointer and x
// only after the cast, in whole pixels.
uint32_t* row(SDL_Surface* target, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                       static_cast<size_t>(y) * target->pitch) +
           x;
}

const uint32_t* sourceRow(const uint8_t* from, int pitch, int y) {
    return reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(y) * pitch);
}

// SDL's MMX blend of one pixel: each byte, the fourth too, is (src * a >> 8) + (dst * (255 - a)
// >> 8), where the fourth byte's source weight is 255; a pixel of alpha 0 is left alone, one
// of 255 is copied.
uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // The formula cannot serve the two ends: at alpha 255 a source byte of 255 would become 255 *
    // 255 >> 8 = 254, and at alpha 0 a target byte of 255 would drop to 254 as well.
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    // Example: 0x80FF0000 over 0xFFFFFFFF has a = 128; red is 127 + 126 = 253, green and blue are
    // 0 + 126 = 126 and the fourth byte is 253, giving 0xFDFD7E7E. Each product is shifted before
    // the sum; adding first would make red 254.
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t weight = shift == 24 ? 255 : a;
        const uint32_t v =
            ((s >> shift & 0xFF) * weight >> 8) + ((d >> shift & 0xFF) * (255 - a) >> 8);
        out |= v << shift;
    }
    return out;
}

// SDL's generic blend with alpha modulation: the alpha modulated, the colour premultiplied by
// it, the target weighted by what is left, each product divided by 255 rounding down. The
// fourth byte comes out 0.
uint32_t blendModulatedPixel(uint32_t s, uint32_t d, uint32_t alpha) {
    // Example: a source alpha of 200 with `alpha` 128 gives 25600 / 255 = 100, so white over black
    // comes out as 100 in each colour byte.
    const uint32_t a = (s >> 24) * alpha / 255;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (s >> shift & 0xFF) * a / 255 + (255 - a) * (d >> shift & 0xFF) / 255;
        out |= v << shift;
    }
    return out;
}

// SDL's blended fill of one pixel, with the colour already premultiplied.
uint32_t fillBlendedPixel(uint32_t d, uint32_t premultiplied, uint32_t inverse) {
    // The first term is at most `inverse` and the second at most the fill's alpha, so a sum never
    // exceeds 255 and cannot carry into the next byte.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (inverse * (d >> shift & 0xFF) / 255 + (premultiplied >> shift & 0xFF)) << shift;
    return out;
}

#ifdef __SSE2__
// x / 255 rounded down, for every x up to 255 * 255, in each 16-bit lane.
__m128i div255(__m128i x) {
    // This is (x + 1 + (x >> 8)) >> 8. For 254 it gives 255 >> 8 = 0, for 255 it gives 256 >> 8 =
    // 1, and for 65025 it gives 65280 >> 8 = 255; the largest sum still fits 16 unsigned bits.
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_add_epi16(_mm_set1_epi16(1), _mm_srli_epi16(x, 8))),
                          8);
}

// Each pixel's alpha (lanes 3 and 7 of two widened pixels) in all four of its lanes.
__m128i spreadAlpha(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Blends two pixels widened to 16 bits a byte. OR with 255 raises the weight in the alpha lane to
// 255, and XOR with 255 is 255 - a for values up to 255. Alpha 0 and 255 are not treated apart
// here, so the caller has to put those pixels right.
__m128i blendWide(__m128i s, __m128i d) {
    const __m128i a = spreadAlpha(s);
    const __m128i fourth = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i weight = _mm_or_si128(a, fourth);
    const __m128i rest = _mm_xor_si128(a, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
}

__m128i blendModulatedWide(__m128i s, __m128i d, __m128i alpha) {
    const __m128i a = div255(_mm_mullo_epi16(spreadAlpha(s), alpha));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(div255(_mm_mullo_epi16(s, a)), div255(_mm_mullo_epi16(d, rest)));
}
#endif

}  // namespace

int textureAccess(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A null renderer or a failed query counts as not software and gets a static texture.
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

bool blendsLikeSdl() {
#if defined(__x86_64__)
    return SDL_HasMMX() == SDL_TRUE;
#else
    return false;
#endif
}

void blend(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch) {
    for (int y = 0; y < to.h; ++y) {
        const uint32_t* s = sourceRow(from, pitch, y);
        uint32_t* d = row(target, to.x, to.y + y);
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        for (; x + 4 <= to.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            // The shift leaves the alpha alone in each 32-bit lane, so the comparisons yield a
            // mask of all ones or all zeros for a whole pixel.
            const __m128i a = _mm_srli_epi32(sp, 24);
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
            // Most of a shape or a label is wholly clear or wholly opaque.
            if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
            if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
                continue;
            }
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            // Unpacking with zero widens the low and the high two pixels, and packing in the same
            // order puts the four back in their places.
            const __m128i mixed = _mm_packus_epi16(
                blendWide(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                blendWide(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
            // In a mixed group the masks do what the early returns of blendPixel do: an opaque
            // pixel takes the source, a clear one keeps the target, and the others take the blend.
            __m128i out = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, mixed));
            out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
#endif
        // A width of 10 takes two groups of four above and its last two pixels here; without SSE2
        // the whole row is done here.
        for (; x < to.w; ++x) d[x] = blendPixel(s[x], d[x]);
    }
}

// There is no shortcut for clear pixels: even at a source alpha of 0, where the colour stays as it
// was, the target's fourth byte has to become 0.
void blendModulated(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch,
                    uint8_t alpha) {
    for (int y = 0; y < to.h; ++y) {
        const uint32_t* s = sourceRow(from, pitch, y);
        uint32_t* d = row(target, to.x, to.y + y);
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i mod = _mm_set1_epi16(alpha);
        // Clears the fourth byte, which the wide arithmetic computes like the others and the
        // scalar loop never sets.
        const __m128i colour = _mm_set1_epi32(0xFFFFFF);
        for (; x + 4 <= to.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i out = _mm_packus_epi16(
                blendModulatedWide(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod),
                blendModulatedWide(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(out, colour));
        }
#endif
        for (; x < to.w; ++x) d[x] = blendModulatedPixel(s[x], d[x], alpha);
    }
}

// Goes row by row because the two pitches may differ. The memory of source and target must not
// overlap, as memcpy requires.
void copy(SDL_Surface* target, const SDL_Rect& to, const uint8_t* from, int pitch) {
    const size_t bytes = static_cast<size_t>(to.w) * 4;
    for (int y = 0; y < to.h; ++y)
        std::memcpy(row(target, to.x, to.y + y), from + static_cast<size_t>(y) * pitch, bytes);
}

void fill(SDL_Surface* target, const SDL_Rect& to, SDL_Color c) {
    // The colour's alpha is ignored and the fourth byte is written as 0.
    const uint32_t v = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    for (int y = 0; y < to.h; ++y) std::fill_n(row(target, to.x, to.y + y), to.w, v);
}

void fillBlended(SDL_Surface* target, const SDL_Rect& to, SDL_Color c) {
    const uint32_t inverse = 255u - c.a;
    // Worked out once for the whole rectangle. Example: red 200 at alpha 128 gives 100 here and an
    // inverse of 127, so a target red of 255 becomes 127 + 100 = 227.
    const uint32_t premultiplied = (static_cast<uint32_t>(c.r) * c.a / 255) << 16 |
                                   (static_cast<uint32_t>(c.g) * c.a / 255) << 8 |
                                   static_cast<uint32_t>(c.b) * c.a / 255;
    for (int y = 0; y < to.h; ++y) {
        uint32_t* d = row(target, to.x, to.y + y);
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i inv = _mm_set1_epi16(static_cast<int16_t>(inverse));
        // Holds the widened colour twice, once for each of two pixels, so the same value serves
        // the low and the high half.
        const __m128i add =
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), zero);
        const __m128i colour = _mm_set1_epi32(0xFFFFFF);
        for (; x + 4 <= to.w; x += 4) {
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo =
                _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), inv)), add);
            const __m128i hi =
                _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), inv)), add);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
        }
#endif
        for (; x < to.w; ++x) d[x] = fillBlendedPixel(d[x], premultiplied, inverse);
    }
}

}  // namespace frontend::hand
