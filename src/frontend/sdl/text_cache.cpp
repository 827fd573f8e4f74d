#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "frontend/sdl/hand_blit.h"

namespace frontend {

namespace {

enum class Strength { Ltr, Rtl, Neutral };

// Hebrew, Arabic and their presentation forms read right to left; letters elsewhere left to
// right; spaces, digits and punctuation take the direction round them.
Strength strengthOf(uint32_t cp) {
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF))
        return Strength::Rtl;
    if (cp < 0x80 && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')) return Strength::Neutral;
    if (cp >= 0x2000 && cp <= 0x2BFF) return Strength::Neutral;
    return Strength::Ltr;
}

struct Run {
    std::string text;
    bool rtl;
    TTF_Font* face = nullptr;  // null: the label font
};

uint32_t codePointAt(const std::string& text, size_t i, size_t& n) {
    const auto b = static_cast<unsigned char>(text[i]);
    n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

// The line cut into runs of one direction; neutrals between two right-to-left runs join them,
// others go with the line's own direction (that of its first strong character).
std::vector<Run> runsOf(const std::string& text, bool& lineRtl) {
    struct Piece {
        std::string bytes;
        Strength s;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const uint32_t cp = codePointAt(text, i, n);
        pieces.push_back({text.substr(i, n), strengthOf(cp)});
        i += n;
    }
    lineRtl = false;
    for (const Piece& p : pieces)
        if (p.s != Strength::Neutral) {
            lineRtl = p.s == Strength::Rtl;
            break;
        }
    // Each neutral takes the direction of its strong neighbours when they agree, else the line's.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].s != Strength::Neutral) continue;
        Strength before = Strength::Neutral, after = Strength::Neutral;
        for (size_t j = i; j-- > 0;)
            if (pieces[j].s != Strength::Neutral) {
                before = pieces[j].s;
                break;
            }
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[j].s != Strength::Neutral) {
                after = pieces[j].s;
                break;
            }
        const bool rtl =
            before == after && before != Strength::Neutral ? before == Strength::Rtl : lineRtl;
        pieces[i].s = rtl ? Strength::Rtl : Strength::Ltr;
    }
    std::vector<Run> runs;
    for (const Piece& p : pieces) {
        const bool rtl = p.s == Strength::Rtl;
        if (runs.empty() || runs.back().rtl != rtl) runs.push_back({"", rtl});
        runs.back().text += p.bytes;
    }
    return runs;
}

// Shapes a run in its direction with its face; the face is left left-to-right.
SDL_Surface* renderRun(TTF_Font* f, const Run& r, SDL_Color c) {
    TTF_Font* face = r.face ? r.face : f;
    if (r.rtl) {
        TTF_SetFontDirection(face, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(face, "Arab");
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(face, r.text.c_str(), c);
    if (r.rtl) {
        TTF_SetFontDirection(face, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(face, "Zzzz");
    }
    return s;
}

}  // namespace

bool TextCache::hasRightToLeft(const std::string& text) {
    bool rtl = false;
    for (const Run& r : runsOf(text, rtl))
        if (r.rtl) return true;
    return false;
}

bool TextCache::needsRuns(TTF_Font* f, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const uint32_t cp = codePointAt(text, i, n);
        i += n;
        if (cp < 0x80) continue;
        if (strengthOf(cp) == Strength::Rtl || !TTF_GlyphIsProvided32(f, cp)) return true;
    }
    return false;
}

TTF_Font* TextCache::faceFor(TTF_Font* f, int px, uint32_t cp) {
    if (cp < 0x80 || TTF_GlyphIsProvided32(f, cp)) return f;
    for (size_t i = 0; i < fallbackPaths_.size(); ++i) {
        auto it = fallbacks_.find({i, px});
        if (it == fallbacks_.end()) {
            TTF_Font* face = TTF_OpenFont(fallbackPaths_[i].c_str(), px);
            if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
            it = fallbacks_.emplace(std::make_pair(i, px), FontEntry{face, frame_}).first;
        }
        it->second.lastUsed = frame_;
        if (it->second.font && TTF_GlyphIsProvided32(it->second.font, cp)) return it->second.font;
    }
    return f;  // no font has it: the label font's empty box says so
}

namespace {

// Each run cut further where the face that has its letters changes; in a right-to-left run
// the pieces stand right to left.
std::vector<Run> byFace(const std::vector<Run>& runs,
                        const std::function<TTF_Font*(uint32_t)>& faceOf, TTF_Font* f) {
    std::vector<Run> out;
    for (const Run& r : runs) {
        std::vector<Run> pieces;
        for (size_t i = 0; i < r.text.size();) {
            size_t n = 1;
            const uint32_t cp = codePointAt(r.text, i, n);
            TTF_Font* face = faceOf(cp);
            if (face == f) face = nullptr;
            // Spaces and punctuation stay with the run they stand in.
            if (!pieces.empty() && (face == pieces.back().face || cp < 0x80))
                pieces.back().text += r.text.substr(i, n);
            else
                pieces.push_back({r.text.substr(i, n), r.rtl, face});
            i += n;
        }
        if (r.rtl) std::reverse(pieces.begin(), pieces.end());
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

}  // namespace

bool TextCache::sizeMixed(TTF_Font* f, int px, const std::string& text, int& w, int& h) {
    bool lineRtl = false;
    w = 0;
    h = TTF_FontHeight(f);
    auto faceOf = [this, f, px](uint32_t cp) { return faceFor(f, px, cp); };
    for (const Run& r : byFace(runsOf(text, lineRtl), faceOf, f)) {
        TTF_Font* face = r.face ? r.face : f;
        int rw = 0, rh = 0;
        if (r.rtl) {
            TTF_SetFontDirection(face, TTF_DIRECTION_RTL);
            TTF_SetFontScriptName(face, "Arab");
        }
        const int failed = TTF_SizeUTF8(face, r.text.c_str(), &rw, &rh);
        if (r.rtl) {
            TTF_SetFontDirection(face, TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(face, "Zzzz");
        }
        if (failed != 0) return false;
        w += rw;
    }
    return true;
}

SDL_Surface* TextCache::renderMixed(TTF_Font* f, int px, const std::string& text, SDL_Color c) {
    bool lineRtl = false;
    std::vector<Run> runs = runsOf(text, lineRtl);
    // A right-to-left line puts its first run on the right.
    if (lineRtl) std::reverse(runs.begin(), runs.end());
    // (A right-to-left run's pieces were put right to left already.)
    auto faceOf = [this, f, px](uint32_t cp) { return faceFor(f, px, cp); };
    runs = byFace(runs, faceOf, f);
    std::vector<SDL_Surface*> parts;
    int w = 0;
    for (const Run& r : runs) {
        SDL_Surface* s = renderRun(f, r, c);
        if (s) w += s->w;
        parts.push_back(s);
    }
    const int height = TTF_FontHeight(f);
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, height, 32, SDL_PIXELFORMAT_ARGB8888)
              : nullptr;
    int x = 0;
    for (SDL_Surface* s : parts) {
        if (!s) continue;
        if (out) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            // Another font's line may be taller: its middle on the label font's.
            SDL_Rect to{x, (height - s->h) / 2, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &to);
        }
        x += s->w;
        SDL_FreeSurface(s);
    }
    return out;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFile fontFile, uint32_t format)
    : renderer_(renderer), format_(format), file_(std::move(fontFile)) {
    if (file_.empty()) {
        error_ = "no font";
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    fallbackPaths_ = fallbackFontPaths();
    valid_ = font(32) != nullptr;
    if (!valid_) error_ = file_.path + " is not a TrueType font SDL_ttf can read";
}

TextCache::~TextCache() {
    for (Entry& e : entries_)
        if (e.label.texture) SDL_DestroyTexture(e.label.texture);
    for (Face* f : {&plain_, &stroked_})
        if (f->font) TTF_CloseFont(f->font);
    for (auto& [key, f] : fallbacks_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfStarted_) TTF_Quit();
}

// One face for plain text and one for strokes, each set to the size (and stroke) asked for:
// labels are kept as pictures, so a face of its own for every size would hold glyphs and shaping
// tables that are rarely read again.
TTF_Font* TextCache::font(int px, int outline) {
    Face& face = outline > 0 ? stroked_ : plain_;
    if (!face.font) {
        SDL_RWops* rw =
            SDL_RWFromConstMem(file_.bytes->data(), static_cast<int>(file_.bytes->size()));
        face.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!face.font) return nullptr;
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.px = px;
    }
    if (face.px != px) {
        if (TTF_SetFontSize(face.font, px) != 0) return nullptr;
        face.px = px;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

bool TextCache::measure(const std::string& text, int px, int& w, int& h) {
    TTF_Font* f = font(px);
    if (!f) return false;
    w = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        int lw = 0, lh = 0;
        if (!line.empty() && (needsRuns(f, line) ? !sizeMixed(f, px, line, lw, lh)
                                                 : TTF_SizeUTF8(f, line.c_str(), &lw, &lh) != 0))
            return false;
        w = std::max(w, lw);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    h = lines == 1 ? TTF_FontHeight(f) : TTF_FontLineSkip(f) * (lines - 1) + TTF_FontHeight(f);
    return true;
}

// The largest size at most `px` whose text fits the box: one proportional guess (widths are
// only roughly proportional to the size, hinting rounds them), then a binary search below it.
int TextCache::fit(const std::string& text, int px, int boxW, int boxH) {
    int w = 0, h = 0;
    if (!measure(text, px, w, h)) return 0;
    auto fits = [&](int p) {
        int tw = 0, th = 0;
        return measure(text, p, tw, th) && (boxW <= 0 || tw <= boxW) && (boxH <= 0 || th <= boxH);
    };
    if ((boxW <= 0 || w <= boxW) && (boxH <= 0 || h <= boxH)) return px;
    float k = 1;
    if (boxW > 0 && w > boxW) k = std::min(k, static_cast<float>(boxW) / w);
    if (boxH > 0 && h > boxH) k = std::min(k, static_cast<float>(boxH) / h);
    int guess = std::clamp(static_cast<int>(px * k), kMinPx, px - 1);
    if (fits(guess)) return guess;
    int lo = kMinPx, hi = guess - 1;  // the answer is in [lo, hi], or kMinPx when nothing fits
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The text over a copy of itself in black, `offset` pixels lower and `alpha` strong, in one
// picture: one copy a frame instead of two.
SDL_Surface* TextCache::withShadow(SDL_Surface* text, int offset, uint8_t alpha) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h + offset, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_LockSurface(src) == 0) {
        if (SDL_LockSurface(out) == 0) {
            auto row = [](SDL_Surface* s, int y) {
                return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            };
            for (int y = 0; y < out->h; ++y) {
                uint32_t* o = row(out, y);
                const uint32_t* t = y < src->h ? row(src, y) : nullptr;
                const uint32_t* sh = y >= offset ? row(src, y - offset) : nullptr;
                for (int x = 0; x < out->w; ++x) {
                    float ta = t ? (t[x] >> 24) / 255.0f : 0;
                    float sa = sh ? (sh[x] >> 24) / 255.0f * alpha / 255.0f : 0;
                    float a = ta + sa * (1 - ta);
                    uint32_t rgb = 0;
                    if (a > 0 && t) {
                        // Text over black: the colour scales by the text's share of the coverage.
                        float k = ta / a;
                        uint32_t r = static_cast<uint32_t>(((t[x] >> 16) & 0xFF) * k + 0.5f);
                        uint32_t g = static_cast<uint32_t>(((t[x] >> 8) & 0xFF) * k + 0.5f);
                        uint32_t b = static_cast<uint32_t>((t[x] & 0xFF) * k + 0.5f);
                        rgb = (r << 16) | (g << 8) | b;
                    }
                    o[x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | rgb;
                }
            }
            SDL_UnlockSurface(out);
        }
        SDL_UnlockSurface(src);
    }
    SDL_FreeSurface(src);
    return out;
}

// The text over a rim of `rgb` `radius` pixels wide round every glyph (its coverage spread by a
// disc), in one picture `2 * radius` larger each way.
SDL_Surface* TextCache::withOutline(SDL_Surface* text, int radius, SDL_Color rgb) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const int w = src->w + 2 * radius, h = src->h + 2 * radius;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_LockSurface(src) == 0) {
        if (SDL_LockSurface(out) == 0) {
            // The text's alpha with a margin of two radii of nothing round it, so the disc
            // never reads outside.
            const int pad = 2 * radius, aw = src->w + 2 * pad;
            std::vector<float> alpha(static_cast<size_t>(aw) * (src->h + 2 * pad), 0.0f);
            for (int y = 0; y < src->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<uint8_t*>(src->pixels) + y * src->pitch);
                float* to = &alpha[static_cast<size_t>(y + pad) * aw + pad];
                for (int x = 0; x < src->w; ++x) to[x] = (row[x] >> 24) / 255.0f;
            }
            auto alphaAt = [&](int x, int y) { return alpha[(y + pad) * aw + (x + pad)]; };
            // The disc's offsets, each with how much of its pixel lies inside the radius, the
            // heaviest first: once a tap weighs no more than the rim found so far, none after it
            // can raise the rim, and the search stops.
            struct Tap {
                int offset;
                float weight;
            };
            std::vector<Tap> taps;
            const float r = radius + 0.5f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    float weight = std::clamp(r - d, 0.0f, 1.0f);
                    if (weight > 0) taps.push_back({dy * aw + dx, weight});
                }
            std::stable_sort(taps.begin(), taps.end(),
                             [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
            const uint32_t rim =
                (static_cast<uint32_t>(rgb.r) << 16) | (static_cast<uint32_t>(rgb.g) << 8) | rgb.b;
            for (int y = 0; y < h; ++y) {
                auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                      y * out->pitch);
                for (int x = 0; x < w; ++x) {
                    const int sx = x - radius, sy = y - radius;
                    float ra = 0;
                    const float* at = &alpha[static_cast<size_t>(sy + pad) * aw + (sx + pad)];
                    for (const Tap& t : taps) {
                        if (t.weight <= ra) break;
                        ra = std::max(ra, at[t.offset] * t.weight);
                    }
                    float ta = alphaAt(sx, sy);
                    float a = ta + ra * (1 - ta);
                    uint32_t px = rim;
                    if (a > 0 && ta > 0) {
                        // The text over the rim: the two colours mixed by the text's share.
                        const auto* row = reinterpret_cast<const uint32_t*>(
                            static_cast<uint8_t*>(src->pixels) + sy * src->pitch);
                        const uint32_t t = row[sx];
                        const float k = ta / a;
                        auto mixc = [k](uint32_t fg, uint32_t bg) {
                            return static_cast<uint32_t>(fg * k + bg * (1 - k) + 0.5f);
                        };
                        px = (mixc((t >> 16) & 0xFF, rgb.r) << 16) |
                             (mixc((t >> 8) & 0xFF, rgb.g) << 8) | mixc(t & 0xFF, rgb.b);
                    }
                    o[x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | px;
                }
            }
            SDL_UnlockSurface(out);
        }
        SDL_UnlockSurface(src);
    }
    SDL_FreeSurface(src);
    return out;
}

SDL_Surface* TextCache::strokedLine(int px, const std::string& text, SDL_Color c, int outline,
                                    SDL_Color rim) {
    TTF_Font* stroked = font(px, outline);
    TTF_Font* plain = font(px);
    if (!stroked || !plain) return nullptr;
    rim.a = 255;
    SDL_Surface* out = TTF_RenderUTF8_Blended(stroked, text.c_str(), rim);
    SDL_Surface* face = TTF_RenderUTF8_Blended(plain, text.c_str(), c);
    if (out && face) {
        // The stroke's picture is the text's grown by the stroke on every side.
        SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
        SDL_Rect to{(out->w - face->w) / 2, (out->h - face->h) / 2, face->w, face->h};
        SDL_BlitSurface(face, nullptr, out, &to);
    }
    if (face) SDL_FreeSurface(face);
    return out;
}

const TextCache::Label* TextCache::label(const std::string& text, int px, int boxW, int boxH,
                                         SDL_Color rgb, engine::Align align, uint8_t shadow,
                                         int outline, SDL_Color outlineRgb) {
    if (!valid_ || text.empty()) return nullptr;
    px = std::clamp(px, kMinPx, kMaxPx);
    outline = std::clamp(outline, 0, 16);
    const Look look{px,
                    boxW,
                    boxH,
                    rgb.r,
                    rgb.g,
                    rgb.b,
                    static_cast<uint8_t>(align),
                    shadow,
                    static_cast<uint8_t>(outline),
                    outlineRgb.r,
                    outlineRgb.g,
                    outlineRgb.b};
    const uint64_t hash = hashOf(text, look);
    if (uint32_t i = find(text, look, hash); i != kNone) {
        Entry& found = entries_[i];
        found.lastUsed = frame_;
        if (newest_ != i) {
            unlink(i);
            pushNewest(i);
        }
        return found.label.texture ? &found.label : nullptr;
    }

    Entry e;
    e.text = text;
    e.look = look;
    e.hash = hash;
    e.lastUsed = frame_;
    int fitted = fit(text, px, boxW, boxH);
    if (TTF_Font* f = fitted > 0 ? font(fitted) : nullptr) {
        SDL_Color c{rgb.r, rgb.g, rgb.b, 255};
        SDL_Surface* s = nullptr;
        const bool oneLine = text.find('\n') == std::string::npos;
        // A line in the label font alone is stroked by FreeType; a line of mixed scripts or
        // several lines get the rim spread round their picture.
        const bool stroke = outline > 0 && oneLine && !needsRuns(f, text);
        if (stroke) {
            s = strokedLine(fitted, text, c, outline, outlineRgb);
        } else if (oneLine) {
            s = needsRuns(f, text) ? renderMixed(f, fitted, text, c)
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), c);
        } else {
            TTF_SetFontWrappedAlign(f, align == engine::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                       : align == engine::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
            s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, 0);
        }
        ++renders_;
        if (s && stroke) {
            e.label.pad = outline;
        } else if (s && outline > 0) {
            SDL_Surface* rimmed = withOutline(s, outline, outlineRgb);
            SDL_FreeSurface(s);
            s = rimmed;
            e.label.pad = s ? outline : 0;
        } else if (s && shadow > 0) {
            int d = std::max(1, static_cast<int>(std::lround(fitted * 0.06f)));
            SDL_Surface* both = withShadow(s, d, shadow);
            SDL_FreeSurface(s);
            s = both;
            e.label.shadow = s ? d : 0;
        }
        if (s && s->format->format != format_) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format_, 0);
            SDL_FreeSurface(s);
            s = converted;
        }
        if (s) {
            e.label.texture =
                SDL_CreateTexture(renderer_, format_, hand::textureAccess(renderer_), s->w, s->h);
            if (e.label.texture &&
                SDL_UpdateTexture(e.label.texture, nullptr, s->pixels, s->pitch) != 0) {
                SDL_DestroyTexture(e.label.texture);
                e.label.texture = nullptr;
            }
            e.label.w = s->w;
            e.label.h = s->h;
            e.label.px = fitted;
            SDL_FreeSurface(s);
            if (e.label.texture) {
                SDL_SetTextureBlendMode(e.label.texture, SDL_BLENDMODE_BLEND);
                // An animated label is drawn scaled down from its largest size: smoothly.
                SDL_SetTextureScaleMode(e.label.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // A failed render is remembered too, so it is not retried every frame.
    Entry& made = entries_[add(std::move(e))];
    return made.label.texture ? &made.label : nullptr;
}

uint64_t TextCache::hashOf(const std::string& text, const Look& look) {
    uint64_t h = std::hash<std::string_view>{}(text);
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<uint32_t>(look.px) | static_cast<uint64_t>(static_cast<uint32_t>(look.boxW))
                                             << 32);
    mix(static_cast<uint32_t>(look.boxH) | static_cast<uint64_t>(look.r) << 32 |
        static_cast<uint64_t>(look.g) << 40 | static_cast<uint64_t>(look.b) << 48 |
        static_cast<uint64_t>(look.align) << 56);
    mix(look.shadow | look.outline << 8 | look.or_ << 16 | static_cast<uint64_t>(look.og) << 24 |
        static_cast<uint64_t>(look.ob) << 32);
    return h * 0x9e3779b97f4a7c15ULL;
}

uint32_t TextCache::find(const std::string& text, const Look& look, uint64_t hash) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = slots_[at];
        if (s.entry == kNone) return kNone;
        if (s.hash != hash) continue;
        const Entry& e = entries_[s.entry];
        if (e.look == look && e.text == text) return s.entry;
    }
}

uint32_t TextCache::add(Entry e) {
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.entry == kNone) continue;
            size_t at = s.hash & mask;
            while (slots_[at].entry != kNone) at = (at + 1) & mask;
            slots_[at] = s;
        }
    }
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
        entries_[i] = std::move(e);
    } else {
        i = static_cast<uint32_t>(entries_.size());
        entries_.push_back(std::move(e));
    }
    const size_t mask = slots_.size() - 1;
    size_t at = entries_[i].hash & mask;
    while (slots_[at].entry != kNone) at = (at + 1) & mask;
    slots_[at] = {entries_[i].hash, i};
    ++count_;
    pushNewest(i);
    return i;
}

void TextCache::unlink(uint32_t i) {
    Entry& e = entries_[i];
    (e.newer == kNone ? newest_ : entries_[e.newer].older) = e.older;
    (e.older == kNone ? oldest_ : entries_[e.older].newer) = e.newer;
    e.newer = e.older = kNone;
}

void TextCache::pushNewest(uint32_t i) {
    Entry& e = entries_[i];
    e.newer = kNone;
    e.older = newest_;
    if (newest_ != kNone) entries_[newest_].newer = i;
    newest_ = i;
    if (oldest_ == kNone) oldest_ = i;
}

// Its slot is emptied by moving back the slots after it that probed past it, so a search never
// stops early at a hole.
void TextCache::drop(uint32_t i, std::vector<SDL_Texture*>* dropped) {
    Entry& e = entries_[i];
    if (e.label.texture) {
        SDL_DestroyTexture(e.label.texture);
        if (dropped) dropped->push_back(e.label.texture);
    }
    const size_t mask = slots_.size() - 1;
    size_t hole = e.hash & mask;
    while (slots_[hole].entry != i) hole = (hole + 1) & mask;
    for (size_t at = (hole + 1) & mask; slots_[at].entry != kNone; at = (at + 1) & mask) {
        const size_t home = slots_[at].hash & mask;
        // Movable when its home is not in the cyclic range (hole, at].
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            slots_[hole] = slots_[at];
            hole = at;
        }
    }
    slots_[hole] = {};
    unlink(i);
    e = Entry{};
    free_.push_back(i);
    --count_;
}

void TextCache::endFrame(std::vector<SDL_Texture*>* dropped) {
    // Unused labels go first; past the cap the oldest go as well. Both are at the list's end.
    while (oldest_ != kNone &&
           (frame_ - entries_[oldest_].lastUsed > kKeepFrames || count_ > kMaxLabels))
        drop(oldest_, dropped);
    for (auto it = fallbacks_.begin(); it != fallbacks_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fallbacks_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace frontend
