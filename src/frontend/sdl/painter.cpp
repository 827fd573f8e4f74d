#include "frontend/sdl/painter.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/icons.h"

namespace frontend {

namespace {

// std::lround's answer (halves away from zero), inline: a frame rounds thousands of values.
// Below 2^62 the truncation is exact, and so is the fraction left (a float that large or of
// more than 2^23 is whole); anything else goes to the library.
long rounded(float v) {
    if (!(std::fabs(v) < 0x1p62f)) return std::lround(v);
    long i = static_cast<long>(v);
    const float fraction = v - static_cast<float>(i);
    if (fraction >= 0.5f) ++i;
    if (fraction <= -0.5f) --i;
    return i;
}

uint8_t byte(float v) {
    return static_cast<uint8_t>(rounded(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color toSdl(const engine::Color& c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Color shade(SDL_Color c, float k) {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

SDL_Color mix(SDL_Color c, SDL_Color to, float k) {
    auto f = [k](uint8_t a, uint8_t b) { return static_cast<uint8_t>(rounded(a + (b - a) * k)); };
    return {f(c.r, to.r), f(c.g, to.g), f(c.b, to.b), c.a};
}

int px(float v) {
    return static_cast<int>(rounded(v));
}

// A fixed pseudo-random value in [0, 1) for a particle index: the sprites of a burst differ from
// each other but are the same in every run.
float hash01(uint32_t i) {
    i ^= i >> 16;
    i *= 0x7feb352dU;
    i ^= i >> 15;
    i *= 0x846ca68bU;
    i ^= i >> 16;
    return (i & 0xFFFFFF) / 16777216.0f;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontFile font, engine::Log* log, uint32_t format)
    : renderer_(renderer),
      formats_(TextureFormats::of(renderer, format)),
      text_(renderer, std::move(font), formats_.blended),
      shapes_(renderer, formats_),
      log_(log) {}

void Painter::draw(engine::Object& root, const View& view, int targetW, int targetH) {
    stats_ = {};
    view_ = view;
    scale_ = view.scale();
    canvas_ = view.canvasRect();
    DrawList& list = lists_[current_];
    list.begin(targetW, targetH);
    direct_ = directTarget(targetW, targetH);
    look_ = {};
    face_ = Face::Plain;
    bool drawable = !view.empty() && canvas_.w > 0 && canvas_.h > 0 && targetW > 0 && targetH > 0;
    // Every pixel is painted every frame, but none twice where it can be helped: the bars round
    // the canvas only, the canvas's own black only when the scene has no opaque backdrop. Bars
    // take the renderer's own fill: nothing is drawn over them, so its stores may bypass the
    // cache.
    SDL_Color backdrop{};
    const bool ownBackdrop = drawable && hasBackdrop(root, &backdrop);
    const SDL_Color sides = ownBackdrop ? backdrop : kBars;
    if (!drawable) {
        list.fill({0, 0, targetW, targetH}, kBars, SDL_BLENDMODE_NONE);
    } else {
        const int cx1 = canvas_.x + canvas_.w, cy1 = canvas_.y + canvas_.h;
        const SDL_Rect bars[] = {{0, 0, targetW, canvas_.y},
                                 {0, cy1, targetW, targetH - cy1},
                                 {0, canvas_.y, canvas_.x, canvas_.h},
                                 {cx1, canvas_.y, targetW - cx1, canvas_.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) list.fill(r, sides, SDL_BLENDMODE_NONE);
    }
    if (drawable) {
        SDL_Rect clip{canvas_.x, canvas_.y, canvas_.w, canvas_.h};
        list.setClip(&clip);
        if (!ownBackdrop)
            fillRect(canvas_.x, canvas_.y, canvas_.x + canvas_.w, canvas_.y + canvas_.h, kCanvas);
        lights_.clear();
        bursts_.clear();
        labels_.clear();
        visit(root, {}, {1, 1, 1}, true);
        for (const Effect<engine::Light2D>& e : lights_) drawLight(*e.what, e.pos, e.scale);
        for (const Effect<engine::Particles>& e : bursts_) drawParticles(*e.what, e.pos, e.scale);
    }
    // Played before the caches let go of what this frame did not use.
    played_ =
        list.play(renderer_, keepsPicture_ && painted_ ? &lists_[1 - current_] : nullptr, direct_);
    painted_ = true;
    current_ = 1 - current_;
    text_.endFrame(&dropped_);
    // Unused shapes may hold a quarter of the canvas's bytes: the few glows a merge step leaves
    // unused stay for the next step that asks for them again, at any window size.
    shapes_.endFrame(static_cast<size_t>(std::max(canvas_.w, 0)) * std::max(canvas_.h, 0),
                     &dropped_);
    for (SDL_Texture* t : dropped_)
        for (DrawList& l : lists_) l.forget(t);
    dropped_.clear();
}

// Only SDL's software renderer drawing 1:1 on a surface of the target's size, with glows in
// ARGB8888, on the SDL version the draw list's own additive loop was matched to.
SDL_Surface* Painter::directTarget(int targetW, int targetH) const {
    if (!formats_.software || formats_.blended != SDL_PIXELFORMAT_ARGB8888 ||
        !DrawList::addsLikeSdl())
        return nullptr;
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* s = target_;
    if (!s)
        if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) s = SDL_GetWindowSurface(w);
    if (!DrawList::writable(s, targetW, targetH)) return nullptr;
    SDL_Rect port{};
    SDL_RenderGetViewport(renderer_, &port);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (port.x != 0 || port.y != 0 || port.w != targetW || port.h != targetH || sx != 1 || sy != 1)
        return nullptr;
    return s;
}

void Painter::visit(engine::Object& o, engine::Vec3 parentPos, engine::Vec3 parentScale,
                    bool isRoot) {
    const engine::Image* img = o.image();
    // A blink is the game hiding and showing the picture; spared flashes, both phases look alike.
    const bool steady = reducedMotion_ && img && img->blinking;
    if (!o.activeSelf() && !steady) return;
    // The same composition as Object::worldPosition / worldScale, done once on the way down.
    engine::Vec3 pos = isRoot ? o.localPosition : parentPos + o.localPosition.scaled(parentScale);
    engine::Vec3 scale = isRoot ? o.localScale : parentScale.scaled(o.localScale);
    const Look saved = look_;
    if (steady) look_.alpha *= kSteadyBlink;
    // A button's state shows on its face and carries to its icon and caption: a locked one
    // fades, a held one sinks.
    Face face = Face::Plain;
    const engine::Button* button = o.button();
    if (button) {
        if (!button->interactable) {
            face = Face::Locked;
            look_.alpha *= kLockedFade;
        } else if (button->held) {
            face = Face::Held;
            look_.dy += kHeldDepth * scale_;
        } else if (button->hovered) {
            face = Face::Hovered;
        }
    }
    if (img) {
        face_ = face;
        drawImage(o, *img, pos, scale);
        face_ = Face::Plain;
    }
    if (const engine::Text* t = o.text()) drawText(o, *t, pos, scale);
    // Glows and bursts go on top of the whole scene afterwards, so a block's halo spreads over
    // every neighbour alike instead of hiding under the ones drawn after it.
    if (!reducedMotion_) {
        if (const engine::Light2D* l = o.light(); l && l->enabled)
            lights_.push_back({l, pos, scale});
        if (const engine::Particles* p = o.particles(); p && p->playing)
            bursts_.push_back({p, pos, scale});
    }
    for (auto& c : o.children()) visit(*c, pos, scale, false);
    if (button && button->focused) drawFocusRing(o, pos, scale);
    look_ = saved;
}

engine::Vec2 Painter::toPixels(const engine::Vec3& canvas) const {
    engine::Vec2 p = view_.toPixels(canvas);
    return {p.x, p.y + look_.dy};
}

// Just outside the button's edge, with corners that follow its face's.
void Painter::drawFocusRing(const engine::Object& o, engine::Vec3 pos, engine::Vec3 scale) {
    engine::Vec2 size = o.button()->size;
    if ((size.x == 0 || size.y == 0) && o.image()) size = o.image()->size;
    float w = std::fabs(size.x * scale.x) * scale_, h = std::fabs(size.y * scale.y) * scale_;
    if (w < 2 || h < 2) return;
    const float out = (kRingGap + kRingWidth) * scale_;
    int rw = px(w + 2 * out), rh = px(h + 2 * out);
    int face = px(std::min({w * 0.5f, h * 0.5f, 30 * scale_}));
    int radius = std::min(face + px(out), std::min(rw, rh) / 2);
    int thickness = std::max(2, px(kRingWidth * scale_));
    engine::Vec2 c = toPixels(pos);
    int x0 = px(c.x - rw / 2.0f), y0 = px(c.y - rh / 2.0f);
    SDL_Color ring = kRing;
    ring.a = static_cast<uint8_t>(ring.a * std::clamp(look_.alpha, 0.0f, 1.0f));
    copy(shapes_.ring(rw, rh, radius, thickness, ring), x0, y0, rw, rh, ring.a);
}

bool Painter::hasBackdrop(engine::Object& root, SDL_Color* colour) const {
    const engine::Object* first = nullptr;
    engine::Vec3 pos, scale;
    auto find = [&](auto& self, const engine::Object& o, engine::Vec3 p, engine::Vec3 s,
                    bool isRoot) -> void {
        if (first || !o.activeSelf()) return;
        p = isRoot ? o.localPosition : p + o.localPosition.scaled(s);
        s = isRoot ? o.localScale : s.scaled(o.localScale);
        if (const engine::Image* img = o.image(); img && img->color.a > 0) {
            first = &o, pos = p, scale = s;
            return;
        }
        for (auto& c : o.children()) self(self, *c, p, s, false);
    };
    find(find, root, {}, {1, 1, 1}, true);
    if (!first) return false;
    const engine::Image& img = *first->image();
    if (img.color.a < 1 || (img.shape != engine::Shape::Rect && img.shape != engine::Shape::Panel))
        return false;
    engine::Vec2 c = view_.toPixels(pos);
    float w = std::fabs(img.size.x * scale.x) * scale_,
          h = std::fabs(img.size.y * scale.y) * scale_;
    if (colour) *colour = toSdl(img.color);
    return px(c.x - w / 2) <= canvas_.x && px(c.y - h / 2) <= canvas_.y &&
           px(c.x + w / 2) >= canvas_.x + canvas_.w && px(c.y + h / 2) >= canvas_.y + canvas_.h;
}

bool Painter::offCanvas(const Box& b) const {
    return b.x1 <= canvas_.x || b.y1 <= canvas_.y || b.x0 >= canvas_.x + canvas_.w ||
           b.y0 >= canvas_.y + canvas_.h;
}

// Opaque: see fillOpaque. Translucent: a blended fill.
void Painter::fillRect(int x0, int y0, int x1, int y1, SDL_Color c) {
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    if (c.a == 255) {
        // Only the rows inside the canvas: the rest would be clipped away copy by copy.
        const int top = std::max(y0, canvas_.y), bottom = std::min(y1, canvas_.y + canvas_.h);
        return fillOpaque({x0, top, x1 - x0, bottom - top}, c);
    }
    lists_[current_].fill({x0, y0, x1 - x0, y1 - y0}, c, SDL_BLENDMODE_BLEND);
}

// In the software renderer, bands of the colour in the target's format copied unscaled, band
// under band: a memcpy a row. Its own fill streams past the cache, slow on short rows and no
// faster on long ones once what is drawn over the fill has to read it back. Elsewhere the
// renderer's fill.
void Painter::fillOpaque(const SDL_Rect& r, SDL_Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    const ShapeTextures::Known* band = formats_.software ? &shapes_.bandFor(c, r.w) : nullptr;
    if (!band || !band->texture) return lists_[current_].fill(r, c, SDL_BLENDMODE_NONE);
    lists_[current_].bands(*band, ShapeTextures::kBandRows, r);
}

void Painter::copy(SDL_Texture* t, int x, int y, int w, int h, uint8_t alpha) {
    if (!t || w <= 0 || h <= 0 || alpha == 0) return;
    lists_[current_].copy(t, {x, y, w, h}, alpha);
}

// Four mirrored corner textures and three rectangles that do not overlap, so a translucent
// shape has no darker seams. Everything sits on whole pixels.
void Painter::roundRect(int x0, int y0, int x1, int y1, int r, SDL_Color c) {
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || c.a == 0) return;
    r = std::clamp(r, 0, std::min(w, h) / 2);
    if (r == 0) return fillRect(x0, y0, x1, y1, c);
    const ShapeTextures::Corners& corner = shapes_.corners(r, c);
    DrawList& list = lists_[current_];
    list.copy(corner[0], {x0, y0, r, r}, c.a);
    list.copy(corner[1], {x1 - r, y0, r, r}, c.a);
    list.copy(corner[2], {x0, y1 - r, r, r}, c.a);
    list.copy(corner[3], {x1 - r, y1 - r, r, r}, c.a);
    fillRect(x0 + r, y0, x1 - r, y1, c);
    fillRect(x0, y0 + r, x0 + r, y1 - r, c);
    fillRect(x1 - r, y0 + r, x1, y1 - r, c);
}

// A block: a rounded tile with a darker lip under its face, as if it stood a little off the
// board. Translucent tiles (an aimed preview, a highlight) are drawn flat: a lip would show
// through the face. Only the band of the lip that can show is drawn: every pixel costs.
void Painter::tile(const Box& b, SDL_Color c) {
    int x0 = px(b.x0), y0 = px(b.y0), x1 = px(b.x1), y1 = px(b.y1);
    int h = y1 - y0, w = x1 - x0;
    int r = std::clamp(px(std::min(w, h) * 0.16f), 0, std::min(w, h) / 2);
    int lip = std::max(1, px(h * 0.055f));
    if (c.a < 250 || h < 16 || w < 16) return roundRect(x0, y0, x1, y1, r, c);
    roundRect(x0, std::max(y0, y1 - lip - 2 * r), x1, y1, r, shade(c, 0.68f));
    roundRect(x0, y0, x1, y1 - lip, r, c);
}

// A card: rounded, with a thin lighter rim on top and a soft shadow line below, which reads as
// depth on the dark backgrounds the game uses. As with tiles, rim and shadow are drawn only
// where they show. A panel that covers the whole canvas is a plain rect.
void Painter::panel(const Box& b, SDL_Color c) {
    int x0 = px(b.x0), y0 = px(b.y0), x1 = px(b.x1), y1 = px(b.y1);
    if (x0 <= canvas_.x && y0 <= canvas_.y && x1 >= canvas_.x + canvas_.w &&
        y1 >= canvas_.y + canvas_.h)
        return fillRect(x0, y0, x1, y1, c);
    int r = px(std::min({(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 30 * scale_}));
    if (c.a < 250) return roundRect(x0, y0, x1, y1, r, c);
    int edge = std::max(1, px(3 * scale_)), rim = std::max(1, edge / 2);
    roundRect(x0, std::max(y0 + edge, y1 - 2 * r), x1, y1 + edge, r, {0, 0, 0, 90});
    roundRect(x0, y0, x1, std::min(y1, y0 + rim + 2 * r), r, mix(c, {255, 255, 255, 255}, 0.12f));
    roundRect(x0, y0 + rim, x1, y1, r, c);
}

void Painter::drawImage(const engine::Object& o, const engine::Image& img, engine::Vec3 pos,
                        engine::Vec3 scale) {
    SDL_Color c = toSdl(img.color);
    c.a = static_cast<uint8_t>(rounded(c.a * std::clamp(look_.alpha, 0.0f, 1.0f)));
    if (c.a == 0) return;
    switch (face_) {
        case Face::Hovered:
            c = mix(c, {255, 255, 255, 255}, kHoverLight);
            break;
        case Face::Held:
            c = shade(c, kHeldShade);
            break;
        case Face::Locked: {
            // Drained of most of its colour, so a locked button never reads as a live one.
            auto grey = static_cast<uint8_t>(0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
            c = mix(c, {grey, grey, grey, 255}, 0.65f);
            break;
        }
        case Face::Plain:
            break;
    }
    engine::Vec2 centre = toPixels(pos);
    float w = std::fabs(img.size.x * scale.x) * scale_,
          h = std::fabs(img.size.y * scale.y) * scale_;
    if (w < 0.5f || h < 0.5f) return;
    Box b{centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
    if (offCanvas(b)) return;
    ++stats_.images;
    switch (img.shape) {
        case engine::Shape::Rect:
            fillRect(px(b.x0), px(b.y0), px(b.x1), px(b.y1), c);
            break;
        case engine::Shape::RoundedTile:
            tile(b, c);
            break;
        case engine::Shape::Panel:
            panel(b, c);
            break;
        case engine::Shape::Circle: {
            int x0 = px(b.x0), y0 = px(b.y0), x1 = px(b.x1), y1 = px(b.y1);
            copy(shapes_.disc(std::max(x1 - x0, y1 - y0), c), x0, y0, x1 - x0, y1 - y0, c.a);
            break;
        }
        case engine::Shape::Icon: {
            if (!findIcon(img.icon)) {
                if (log_)
                    log_->once("painter.icon." + img.icon, "painter: no icon named \"" + img.icon +
                                                               "\" (" + o.name() +
                                                               "); drawn as nothing");
                --stats_.images;
                break;
            }
            int x0 = px(b.x0), y0 = px(b.y0), iw = px(b.x1) - x0, ih = px(b.y1) - y0;
            copy(shapes_.icon(img.icon, iw, ih, c), x0, y0, iw, ih, c.a);
            break;
        }
    }
}

void Painter::drawText(const engine::Object& o, const engine::Text& t, engine::Vec3 pos,
                       engine::Vec3 scale) {
    SDL_Color c = toSdl(t.color);
    // A label that takes its ink from its tile: white or dark, whichever reads on the tile.
    if (t.inkFromTile && o.parent() && o.parent()->image()) {
        engine::Color ink = engine::readableInk(o.parent()->image()->color);
        c = {byte(ink.r), byte(ink.g), byte(ink.b), c.a};
    }
    c.a = static_cast<uint8_t>(std::lround(c.a * std::clamp(look_.alpha, 0.0f, 1.0f)));
    if (c.a == 0 || t.text.empty()) return;
    float sx = std::fabs(scale.x) * scale_, sy = std::fabs(scale.y) * scale_;
    int size = px(t.fontSize * sy);
    if (size < 3) return;
    float bw = t.box.x * sx, bh = t.box.y * sy;
    engine::Vec2 centre = toPixels(pos);
    Box area{centre.x - bw / 2, centre.y - bh / 2, centre.x + bw / 2, centre.y + bh / 2};
    if (bw > 0 && bh > 0 && offCanvas(area)) return;
    // A label whose size an animation is changing is drawn from one picture made at the size
    // the animation peaks at, scaled down: not a new picture (and outline) every frame.
    const float grow = growth(o);
    const float k = grow > 1 ? grow : 1;
    // The peak's scale on a grid finer than a pixel, so that every frame of the clip (and the
    // one at its peak) asks for the very same picture despite float rounding.
    const float peak = std::round(sy * k * 1024) / 1024;
    const int made = k > 1 ? std::min(px(t.fontSize * peak), TextCache::kMaxPx) : size;
    const float shrink = static_cast<float>(size) / made;
    const float boxK = k > 1 ? peak / sy : 1;
    int outline = t.outline > 0 ? std::max(1, px(t.outline * (k > 1 ? peak : sy))) : 0;
    // Light text without a rim gets a soft drop shadow so it stays readable on bright tiles.
    float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    bool shadow = luma > 160 && size >= 12 && outline == 0;
    const TextCache::Label* l =
        text_.label(t.text, made, px(bw * boxK), px(bh * boxK), {c.r, c.g, c.b, 255}, t.align,
                    shadow ? kShadowAlpha : 0, outline, toSdl(t.outlineColor));
    if (!l) return;
    ++stats_.labels;
    const int w = k > 1 ? std::max(1, px(l->w * shrink)) : l->w;
    const int h = k > 1 ? std::max(1, px(l->h * shrink)) : l->h;
    const float pad = l->pad * (k > 1 ? shrink : 1.0f);
    const float shadowRows = l->shadow * (k > 1 ? shrink : 1.0f);
    float x = centre.x - w / 2.0f;
    if (t.align == engine::Align::Left && bw > 0) x = area.x0 - pad;
    if (t.align == engine::Align::Right && bw > 0) x = area.x1 - w + pad;
    const int y = px(centre.y - (h - shadowRows) / 2.0f);
    copy(l->texture, px(x), y, w, h, c.a);
    labels_.push_back({&o,
                       std::clamp(size, TextCache::kMinPx, TextCache::kMaxPx),
                       k > 1 ? px(l->px * shrink) : l->px,
                       {px(x + pad), px(y + pad), px(w - 2 * pad), px(h - shadowRows - 2 * pad)}});
}

// The product, over the object and those above it, of how much larger the scale clip each one
// plays will make it than it is now; 1 where no clip scales, or one rests at its natural size
// (a label at rest is drawn at its own size, sharp).
float Painter::growth(const engine::Object& o) {
    float k = 1;
    for (const engine::Object* at = &o; at; at = at->parent()) {
        const engine::Animator* a = at->animator();
        if (!a || !a->isPlaying()) continue;
        const float now = std::fabs(at->localScale.y);
        if (now == 1) continue;
        for (const engine::AnimClip& clip : a->clips) {
            if (clip.name != a->currentClip()) continue;
            float peak = 0;
            for (const engine::AnimTrack& track : clip.tracks)
                if (track.property == engine::AnimProperty::ScaleXY ||
                    track.property == engine::AnimProperty::ScaleY)
                    for (const engine::KeyFrame& key : track.keys)
                        peak = std::max(peak, std::fabs(key.value));
            if (peak > now && now > 0) k *= peak / now;
            break;
        }
    }
    return k;
}

// The smallest label drawn over a point, if any.
const SDL_Rect* Painter::labelAt(int x, int y) const {
    const SDL_Rect* best = nullptr;
    const SDL_Point p{x, y};
    for (const DrawnLabel& l : labels_)
        if (SDL_PointInRect(&p, &l.rect) && (!best || l.rect.w * l.rect.h < best->w * best->h))
            best = &l.rect;
    return best;
}

bool Painter::overLabel(const SDL_Rect& r) const {
    for (const DrawnLabel& l : labels_)
        if (SDL_HasIntersection(&r, &l.rect)) return true;
    return false;
}

void Painter::drawLight(const engine::Light2D& l, engine::Vec3 pos, engine::Vec3 scale) {
    SDL_Color c = toSdl(l.color);
    float k = std::max(std::fabs(scale.x), std::fabs(scale.y));
    int d = std::min(2048, px(2 * l.radius * k * scale_));
    if (c.a == 0 || d < 2) return;
    engine::Vec2 centre = toPixels(pos);
    Box b{centre.x - d / 2.0f, centre.y - d / 2.0f, centre.x + d / 2.0f, centre.y + d / 2.0f};
    if (offCanvas(b)) return;
    ++stats_.lights;
    // A hole centred on the glow that clears the label under it, with a pixel to spare.
    int holeW = 0, holeH = 0;
    if (const SDL_Rect* l = labelAt(px(centre.x), px(centre.y))) {
        holeW = 2 * (std::max(px(centre.x) - l->x, l->x + l->w - px(centre.x)) + 1);
        holeH = 2 * (std::max(px(centre.y) - l->y, l->y + l->h - px(centre.y)) + 1);
    }
    // Added by hand, a glow needs no texture of its own.
    const ShapeTextures::Glow g = shapes_.glowFor(d, c, holeW, holeH, direct_ != nullptr);
    const SDL_Rect dst{px(b.x0), px(b.y0), d, d};
    if (g.texture)
        lists_[current_].additive(g.texture, g.mask ? g.mask->a.data() : nullptr, c, dst, c.a);
    else if (g.mask && direct_)
        lists_[current_].additive(g.id, g.mask->a.data(), c, dst, c.a);
}

// A radial burst: each sprite flies out along its own direction, slowing, shrinking and fading,
// all derived from the burst's age and the sprite's index.
void Painter::drawParticles(const engine::Particles& p, engine::Vec3 pos, engine::Vec3 scale) {
    if (p.lifetime <= 0 || p.age >= p.lifetime || p.count <= 0) return;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float fade = std::pow(1 - t, 1.3f);
    // Lighter than the burst's colour, so sparks show over the tile they leave.
    SDL_Color base = mix(toSdl(p.color), {255, 255, 255, 255}, 0.45f);
    base.a = static_cast<uint8_t>(base.a * fade);
    if (base.a == 0) return;
    float kx = std::fabs(scale.x), ky = std::fabs(scale.y);
    int count = std::min(p.count, 256);
    for (int i = 0; i < count; ++i) {
        float h1 = hash01(static_cast<uint32_t>(i) * 2 + 1),
              h2 = hash01(static_cast<uint32_t>(i) * 2 + 2);
        float angle = 6.2831853f * (i + 0.4f * h1) / count;
        float speed = p.speed * (0.55f + 0.45f * h2);
        float dist = speed * p.age * (1 - 0.5f * t);
        engine::Vec3 at{pos.x + std::cos(angle) * dist * kx, pos.y + std::sin(angle) * dist * ky,
                        0};
        float size = p.size * (0.7f + 0.3f * h1) * (1 - 0.55f * t) * std::max(kx, ky) * scale_;
        int d = std::max(1, px(size));
        engine::Vec2 c = toPixels(at);
        Box b{c.x - d / 2.0f, c.y - d / 2.0f, c.x + d / 2.0f, c.y + d / 2.0f};
        if (offCanvas(b)) continue;
        // A spark over a label would pile up with its neighbours over the number: it comes
        // out from behind the label instead.
        if (overLabel({px(b.x0), px(b.y0), d, d})) continue;
        ++stats_.sprites;
        copy(shapes_.disc(d, base), px(b.x0), px(b.y0), d, d, base.a);
    }
}

}  // namespace frontend
