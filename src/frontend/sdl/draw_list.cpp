#include "frontend/sdl/draw_list.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "frontend/sdl/hand_blit.h"

namespace frontend {

namespace {

// SDL's own rectangle arithmetic; an intersection that is empty comes back as 0 x 0.
bool empty(const SDL_Rect& r) {
    return SDL_RectEmpty(&r);
}

// As SDL_IntersectRect and SDL_UnionRect work them out, inline: a frame asks thousands.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a) || empty(b)) return {0, 0, 0, 0};
    const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a)) return empty(b) ? SDL_Rect{0, 0, 0, 0} : b;
    if (empty(b)) return a;
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.w, b.x + b.w);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

int64_t area(const SDL_Rect& r) {
    return empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h;
}

// Whether two rectangles that are not empty share a pixel; inline, as a frame asks it of every
// operation for every area it repaints.
bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_RectEquals(&a, &b);
}

// Whether drawing `r` clipped to `clip` can come out different from drawing it whole: true when
// the rectangle is cut. A stretched copy may sample its texture differently once cut, so the
// area it is repainted in always takes it whole.
bool cuts(const SDL_Rect& clip, const SDL_Rect& r) {
    SDL_Rect in = intersect(clip, r);
    return !empty(in) && !sameRect(in, r);
}

// Every texture gets a number the first time it is drawn, kept in the texture itself, so a new
// texture made where a freed one was is never taken for it.
uint64_t textureId(SDL_Texture* t) {
    static uint64_t next = 0;  // NOLINT: a counter of the process, read only on the main thread
    if (void* id = SDL_GetTextureUserData(t)) return reinterpret_cast<uintptr_t>(id);
    SDL_SetTextureUserData(t, reinterpret_cast<void*>(static_cast<uintptr_t>(++next)));
    return next;
}

// SDL's additive blit of an ARGB8888 picture onto an RGB888 target with an alpha modulation
// (its generic per-pixel loop), done here for a picture that is one colour under a coverage:
// what a coverage value adds is worked out the first time it turns up, with the same integer
// steps (alpha modulated, then the colour premultiplied by it, each a product divided by 255,
// rounded down), and a pixel that adds nothing is left alone. The three channels are added
// at once, each held at 255. SDL writes the target's unused fourth byte as 0, so a pixel that
// changes gets that too.
void addCoverage(SDL_Surface* target, const uint8_t* coverage, const SDL_Rect& dst, SDL_Color rgb,
                 uint8_t alpha, const SDL_Rect& clip) {
    SDL_Rect in = intersect(dst, clip);
    if (empty(in)) return;
    constexpr uint32_t kUnknown = 0xFFFFFFFF;  // no colour has its fourth byte set
    uint32_t adds[256];
    std::fill(std::begin(adds), std::end(adds), kUnknown);
    auto added = [&](uint32_t m) {
        const uint32_t a = m * alpha / 255;
        uint32_t r = rgb.r, g = rgb.g, b = rgb.b;
        if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
        return r << 16 | g << 8 | b;
    };
    for (int y = in.y; y < in.y + in.h; ++y) {
        const uint8_t* from = coverage + static_cast<size_t>(y - dst.y) * dst.w + (in.x - dst.x);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<size_t>(y) * target->pitch) +
                   in.x;
        auto addOf = [&](uint8_t m) {
            uint32_t add = adds[m];
            return add != kUnknown ? add : (adds[m] = added(m));
        };
        int x = 0;
#ifdef __SSE2__
        // Four at a time where the coverage is not all 0: a saturating add of each byte.
        for (; x + 4 <= in.w; x += 4) {
            uint32_t four = 0;
            std::memcpy(&four, from + x, 4);
            if (four == 0) continue;
            const __m128i add = _mm_set_epi32(
                static_cast<int>(addOf(from[x + 3])), static_cast<int>(addOf(from[x + 2])),
                static_cast<int>(addOf(from[x + 1])), static_cast<int>(addOf(from[x])));
            const __m128i none = _mm_cmpeq_epi32(add, _mm_setzero_si128());
            if (_mm_movemask_epi8(none) == 0xFFFF) continue;
            auto* at = reinterpret_cast<__m128i*>(to + x);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i sum = _mm_adds_epu8(_mm_and_si128(d, _mm_set1_epi32(0xFFFFFF)), add);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, sum)));
        }
#endif
        for (; x < in.w; ++x) {
            const uint32_t add = addOf(from[x]);
            if (add == 0) continue;
            // Bytewise: the low seven bits summed apart, the top bit put back, and every byte
            // that carried out of its top bit set to 255.
            const uint32_t d = to[x] & 0xFFFFFF;
            const uint32_t sum = ((d & 0x7F7F7F) + (add & 0x7F7F7F)) ^ ((d ^ add) & 0x808080);
            const uint32_t over = ((d & add) | ((d | add) & ~sum)) & 0x808080;
            to[x] = sum | (over >> 7) * 0xFF;
        }
    }
}

}  // namespace

bool DrawList::Op::sameAs(const Op& o) const {
    return kind == o.kind && blend == o.blend && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && textureId == o.textureId &&
           sameRect(src, o.src) && sameRect(dst, o.dst) && sameRect(clip, o.clip);
}

uint64_t DrawList::Op::key() const {
    auto word = [](int hi, int lo) {
        return static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32 | static_cast<uint32_t>(lo);
    };
    const uint64_t look =
        static_cast<uint64_t>(kind) << 40 | static_cast<uint64_t>(blend & 0xFF) << 32 |
        static_cast<uint64_t>(color.r) << 24 | color.g << 16 | color.b << 8 | color.a;
    uint64_t h = textureId * 0x9E3779B97F4A7C15u ^ word(dst.x, dst.y) * 0xC2B2AE3D27D4EB4Fu ^
                 word(dst.w, dst.h) * 0x165667B19E3779F9u ^ look * 0xD6E8FEB86659FD93u;
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDu;
    return h ^ (h >> 29);
}

size_t DrawList::knownSlot(SDL_Texture* t) {
    const auto at = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
    return static_cast<size_t>((at * 0x9E3779B97F4A7C15u) >> (64 - kKnownBits));
}

const DrawList::Known& DrawList::known(SDL_Texture* t) {
    Known& k = known_[knownSlot(t)];
    if (k.texture != t) {
        k = {t, textureId(t), 0, 0};
        SDL_QueryTexture(t, nullptr, nullptr, &k.w, &k.h);
    }
    return k;
}

void DrawList::forget(SDL_Texture* t) {
    Known& k = known_[knownSlot(t)];
    if (k.texture == t) k = Known{};
    Readable& r = readable_[knownSlot(t)];
    if (r.texture == t) r = Readable{};
}

// Only a streaming texture's pixels can be had, and only SDL's software renderer hands out the
// texture's own ones (ours are streaming only there).
const DrawList::Readable& DrawList::readable(SDL_Texture* t) const {
    Readable& r = readable_[knownSlot(t)];
    if (r.texture == t) return r;
    r = {t, nullptr, 0, 0, 0, Readable::None};
    Uint32 format = 0;
    int access = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
    if (SDL_QueryTexture(t, &format, &access, &r.w, &r.h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(t, &blend) != 0)
        return r;
    Readable::Source source = Readable::None;
    if (format == SDL_PIXELFORMAT_ARGB8888 && blend == SDL_BLENDMODE_BLEND)
        source = Readable::Blended;
    else if (format == SDL_PIXELFORMAT_RGB888 && blend == SDL_BLENDMODE_NONE)
        source = Readable::Opaque;
    void* pixels = nullptr;
    if (source != Readable::None && SDL_LockTexture(t, nullptr, &pixels, &r.pitch) == 0) {
        SDL_UnlockTexture(t);
        r.pixels = static_cast<const uint8_t*>(pixels);
        r.source = source;
    }
    return r;
}

void DrawList::begin(int targetW, int targetH) {
    w_ = targetW, h_ = targetH;
    clip_ = {0, 0, targetW, targetH};
    ops_.clear();
}

void DrawList::setClip(const SDL_Rect* clip) {
    clip_ = clip ? intersect(*clip, {0, 0, w_, h_}) : SDL_Rect{0, 0, w_, h_};
}

void DrawList::fill(const SDL_Rect& r, SDL_Color c, SDL_BlendMode blend) {
    Op op{Op::Fill, blend, c, nullptr, 0, false, false, {0, 0, 0, 0}, r, clip_};
    op.shown = intersect(op.dst, op.clip);
    if (!empty(op.shown)) ops_.push_back(op);
}

void DrawList::copy(SDL_Texture* t, const SDL_Rect& dst, uint8_t alpha, const SDL_Rect* src) {
    if (!t) return;
    const Known& k = known(t);
    if (!src) return copy(k, dst, alpha);
    const SDL_Rect from = *src;
    bool stretched = from.w != dst.w || from.h != dst.h;
    bool unit = from.w == 1 && from.h == 1;
    Op op{Op::Copy,
          SDL_BLENDMODE_NONE,
          {0, 0, 0, alpha},
          t,
          k.id,
          stretched && !unit,
          unit,
          from,
          dst,
          clip_};
    op.shown = intersect(op.dst, op.clip);
    if (!empty(op.shown)) ops_.push_back(op);
}

void DrawList::copy(const Known& k, const SDL_Rect& dst, uint8_t alpha) {
    if (!k.texture) return;
    const SDL_Rect shown = intersect(dst, clip_);
    if (empty(shown)) return;
    const bool stretched = k.w != dst.w || k.h != dst.h;
    const bool unit = k.w == 1 && k.h == 1;
    Op& op = ops_.emplace_back();
    op.kind = Op::Copy;
    op.blend = SDL_BLENDMODE_NONE;
    op.color = {0, 0, 0, alpha};
    op.texture = k.texture;
    op.textureId = k.id;
    op.scaled = stretched && !unit;
    op.unit = unit;
    op.src = {0, 0, k.w, k.h};
    op.dst = dst;
    op.clip = clip_;
    op.shown = shown;
}

void DrawList::additive(SDL_Texture* t, const uint8_t* coverage, SDL_Color rgb, const SDL_Rect& dst,
                        uint8_t alpha) {
    if (!t) return;
    const size_t before = ops_.size();
    copy(t, dst, alpha);
    if (ops_.size() > before && coverage && !ops_.back().scaled && !ops_.back().unit) {
        Op& op = ops_.back();
        op.coverage = coverage;
        op.color = {rgb.r, rgb.g, rgb.b, alpha};
    }
}

void DrawList::additive(uint64_t id, const uint8_t* coverage, SDL_Color rgb, const SDL_Rect& dst,
                        uint8_t alpha) {
    if (!coverage || dst.w <= 0 || dst.h <= 0) return;
    Op op{Op::Copy,
          SDL_BLENDMODE_NONE,
          {rgb.r, rgb.g, rgb.b, alpha},
          nullptr,
          id,
          false,
          false,
          {0, 0, dst.w, dst.h},
          dst,
          clip_};
    op.shown = intersect(op.dst, op.clip);
    op.coverage = coverage;
    if (!empty(op.shown)) ops_.push_back(op);
}

bool DrawList::writable(const SDL_Surface* surface, int w, int h) {
    return surface && surface->w == w && surface->h == h && surface->format &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface);
}

// SDL 2.26's generic blit divides by 255 rounding down; other versions round their own ways.
bool DrawList::addsLikeSdl() {
    SDL_version v{};
    SDL_GetVersion(&v);
    return v.major == 2 && v.minor == 26;
}

void DrawList::bands(SDL_Texture* band, int rows, const SDL_Rect& r) {
    if (band) bands(known(band), rows, r);
}

void DrawList::bands(const Known& band, int rows, const SDL_Rect& r) {
    if (!band.texture || rows <= 0) return;
    const SDL_Rect shown = intersect(r, clip_);
    if (empty(shown)) return;
    Op& op = ops_.emplace_back();
    op.kind = Op::Bands;
    op.blend = SDL_BLENDMODE_NONE;
    op.color = {0, 0, 0, 255};
    op.texture = band.texture;
    op.textureId = band.id;
    op.scaled = op.unit = false;
    op.src = {0, 0, r.w, rows};
    op.dst = r;
    op.clip = clip_;
    op.shown = shown;
}

// Fills of the two modes the painter uses, unscaled copies of blended or opaque pictures, and
// bands; the rest (stretched copies, additive ones without a coverage) is SDL's.
bool DrawList::byHand(const Op& op, const Readable** pixels) const {
    if (op.kind == Op::Fill)
        return op.blend == SDL_BLENDMODE_NONE || op.blend == SDL_BLENDMODE_BLEND;
    const bool unscaled = op.src.w == op.dst.w && op.src.h == op.dst.h;
    if (!op.texture || (op.kind == Op::Copy && !unscaled)) return false;
    const Readable& r = readable(op.texture);
    // SDL cuts a source that reaches out of the texture, and then stretches it.
    if (r.source == Readable::None || op.src.x < 0 || op.src.y < 0 || op.src.x + op.src.w > r.w ||
        op.src.y + op.src.h > r.h)
        return false;
    *pixels = &r;
    if (op.kind == Op::Bands || r.source == Readable::Opaque)
        return r.source == Readable::Opaque && op.color.a == 255;
    return op.color.a < 255 || hand::blendsLikeSdl();
}

void DrawList::drawByHand(const Op& op, const Readable* pixels, const SDL_Rect& clip,
                          SDL_Surface* direct) const {
    if (op.kind == Op::Fill) {
        const SDL_Rect to = intersect(op.dst, clip);
        if (empty(to)) return;
        if (op.blend == SDL_BLENDMODE_NONE)
            hand::fill(direct, to, op.color);
        else
            hand::fillBlended(direct, to, op.color);
        return;
    }
    const Readable& r = *pixels;
    auto at = [&](int x, int y) {
        return r.pixels + static_cast<size_t>(y) * r.pitch + static_cast<size_t>(x) * 4;
    };
    if (op.kind == Op::Copy) {
        const SDL_Rect to = intersect(op.dst, clip);
        if (empty(to)) return;
        const uint8_t* from = at(op.src.x + to.x - op.dst.x, op.src.y + to.y - op.dst.y);
        if (r.source == Readable::Opaque)
            hand::copy(direct, to, from, r.pitch);
        else if (op.color.a == 255)
            hand::blend(direct, to, from, r.pitch);
        else
            hand::blendModulated(direct, to, from, r.pitch, op.color.a);
        return;
    }
    // Bands, from the first the clip reaches.
    const int bottom = std::min(op.dst.y + op.dst.h, clip.y + clip.h);
    int y = op.dst.y;
    if (clip.y > y) y += (clip.y - y) / op.src.h * op.src.h;
    for (; y < bottom; y += op.src.h) {
        const int h = std::min(op.src.h, op.dst.y + op.dst.h - y);
        const SDL_Rect to = intersect({op.dst.x, y, op.dst.w, h}, clip);
        if (!empty(to)) hand::copy(direct, to, at(to.x - op.dst.x, to.y - y), r.pitch);
    }
}

bool DrawList::draw(SDL_Renderer* renderer, const Op& op, const SDL_Rect& clip, SDL_Surface* direct,
                    bool queued) const {
    const Readable* pixels = nullptr;
    if (direct && (op.coverage || byHand(op, &pixels))) {
        // What SDL still has queued goes first: it lies under this.
        if (queued) SDL_RenderFlush(renderer);
        if (op.coverage)
            addCoverage(direct, op.coverage, op.dst, op.color, op.color.a, clip);
        else
            drawByHand(op, pixels, clip, direct);
        return true;
    }
    if (op.kind != Op::Fill && !op.texture) return false;  // coverage alone, and no target
    SDL_RenderSetClipRect(renderer, &clip);
    if (op.kind == Op::Fill) {
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRect(renderer, &op.dst);
    } else if (op.kind == Op::Copy) {
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        // A stretched pixel is the same colour wherever it is cut, but a cut stretch can round
        // its source away to nothing: it is drawn over just the part that shows.
        SDL_Rect dst = op.unit ? intersect(op.dst, clip) : op.dst;
        SDL_RenderCopy(renderer, op.texture, &op.src, &dst);
    } else {
        SDL_SetTextureAlphaMod(op.texture, 255);
        const int bottom = op.dst.y + op.dst.h;
        for (int y = op.dst.y; y < bottom; y += op.src.h) {
            const int h = std::min(op.src.h, bottom - y);
            if (y + h <= clip.y || y >= clip.y + clip.h) continue;
            SDL_Rect from{0, 0, op.dst.w, h}, to{op.dst.x, y, op.dst.w, h};
            SDL_RenderCopy(renderer, op.texture, &from, &to);
        }
    }
    return false;
}

// The areas where this list and `before` can paint differently: where an operation of one has no
// equal in the other, or only one out of the order the others keep. Empty when they are the
// same; the whole target when the areas add up to most of it.
std::vector<SDL_Rect> DrawList::damage(const DrawList& before) const {
    const SDL_Rect whole{0, 0, w_, h_};
    if (before.w_ != w_ || before.h_ != h_) return {whole};
    // Most of a frame is drawn as the last one was: the runs both lists begin and end with are
    // matched as they stand, and only what lies between is looked at. There each operation of
    // this frame takes the first of the last frame's that is the same and comes after the one
    // the operation before it took: the matched ones keep one order. Shared operations in
    // another order layer differently wherever they overlap, so one that would match out of
    // turn (a block now drawn over what it was under) counts as changed, and both its places
    // are repainted.
    const std::vector<Op>& old = before.ops_;
    size_t head = 0, tail = 0;
    while (head < old.size() && head < ops_.size() && old[head].sameAs(ops_[head])) ++head;
    while (tail < old.size() - head && tail < ops_.size() - head &&
           old[old.size() - 1 - tail].sameAs(ops_[ops_.size() - 1 - tail]))
        ++tail;
    const size_t oldEnd = old.size() - tail;
    std::vector<char>& matched = scratch_.matched;
    matched.assign(oldEnd - head, 0);
    std::vector<SDL_Rect> rects;
    // The next one that may be taken. Mostly it is the one wanted; else the last frame's
    // operations are looked up by key, in a table made the first time one is needed.
    size_t next = head;
    bool indexed = false;
    for (size_t j = head; j < ops_.size() - tail; ++j) {
        const Op& op = ops_[j];
        size_t found = oldEnd;
        if (next < oldEnd && old[next].sameAs(op)) {
            found = next;
        } else {
            if (!indexed) index(old, head, oldEnd), indexed = true;
            found = lookUp(old, op, next, oldEnd);
        }
        if (found == oldEnd) {
            rects.push_back(op.area());
            continue;
        }
        matched[found - head] = 1;
        next = found + 1;
    }
    for (size_t i = head; i < oldEnd; ++i)
        if (!matched[i - head]) rects.push_back(old[i].area());

    // Overlapping areas become one; a stretched copy cut by an area is taken in whole; repeated
    // until nothing changes, as each joining can make new overlaps.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                if (overlap(rects[a], rects[b])) {
                    rects[a] = unite(rects[a], rects[b]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    changed = true;
                    b = a;
                }
        for (const Op& op : ops_)
            if (op.scaled)
                for (SDL_Rect& r : rects)
                    if (cuts(r, op.area())) {
                        r = unite(r, op.area());
                        changed = true;
                    }
    }
    int64_t total = 0;
    for (const SDL_Rect& r : rects) total += area(r);
    if (static_cast<double>(total) > kWholeShare * area(whole)) return {whole};
    return rects;
}

// Open-addressed, at most half full, by key: each slot holds the first operation with its key,
// and `chain` the next one with the same key, so every chain runs in list order.
void DrawList::index(const std::vector<Op>& old, size_t from, size_t to) const {
    Scratch& s = scratch_;
    size_t size = 16;
    while (size < 2 * (to - from)) size *= 2;
    s.slots.assign(size, Scratch::Slot{});
    s.chain.assign(to - from, kNone);
    s.base = from;
    const size_t last = size - 1;
    for (size_t i = to; i-- > from;) {
        const uint64_t k = old[i].key();
        size_t at = static_cast<size_t>(k) & last;
        while (s.slots[at].first != kNone && s.slots[at].key != k) at = (at + 1) & last;
        s.chain[i - from] = s.slots[at].first;
        s.slots[at] = {k, static_cast<uint32_t>(i)};
    }
}

// The first of the indexed operations at or after `from` that is the same as `op`; `none` if
// there is none.
size_t DrawList::lookUp(const std::vector<Op>& old, const Op& op, size_t from, size_t none) const {
    const Scratch& s = scratch_;
    const uint64_t k = op.key();
    const size_t last = s.slots.size() - 1;
    size_t at = static_cast<size_t>(k) & last;
    while (s.slots[at].first != kNone && s.slots[at].key != k) at = (at + 1) & last;
    for (uint32_t i = s.slots[at].first; i != kNone; i = s.chain[i - s.base])
        if (i >= from && old[i].sameAs(op)) return i;
    return none;
}

DrawList::Played DrawList::play(SDL_Renderer* renderer, const DrawList* before,
                                SDL_Surface* direct) const {
    Played p;
    std::vector<SDL_Rect> rects = before ? damage(*before) : std::vector<SDL_Rect>{{0, 0, w_, h_}};
    p.whole = rects.size() == 1 && sameRect(rects[0], {0, 0, w_, h_});
    if (!writable(direct, w_, h_)) direct = nullptr;
    bool queued = true;  // whether the renderer may hold drawing not yet on the target
    SDL_Rect bounds{0, 0, 0, 0};
    for (const SDL_Rect& r : rects) {
        ++p.rects;
        p.pixels += area(r);
        if (!empty(r)) bounds = empty(bounds) ? r : unite(bounds, r);
    }
    // The list is read once, each operation drawn into every area it reaches: the areas do not
    // overlap, so every pixel still gets the operations in the list's order.
    for (const Op& op : ops_) {
        if (empty(bounds) || !overlap(op.shown, bounds)) continue;
        for (const SDL_Rect& r : rects) {
            if (empty(r) || !overlap(op.shown, r)) continue;
            queued = !draw(renderer, op, intersect(op.clip, r), direct, queued);
            ++p.ops;
            p.byHand += !queued;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    p.areas = std::move(rects);
    return p;
}

}  // namespace frontend
