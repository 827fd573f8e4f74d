/*
 * Keeps an icon as an ordered list of shapes in a box from -1 to 1 with y pointing up, and turns
 * it into a coverage mask by sampling. The drawing methods each store one shape with its bounds;
 * rasterize asks covers about every sample point, and covers runs the list through inside. Order
 * matters: a cut removes only what was drawn before it, and a later shape can fill the hole again.
 */
#include <algorithm>
#include <cmath>

#include "frontend/sdl/icons.h"

namespace frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

float distToSegment(float px, float py, IconCanvas::Point a, IconCanvas::Point b) {
    float vx = b.x - a.x, vy = b.y - a.y;
    float len2 = vx * vx + vy * vy;
    // Clamping keeps the nearest point between the ends, which gives lines round caps. A segment
    // of no length takes t = 0 and measures to `a`, so such a line draws a dot.
    float t = len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.0f, 1.0f) : 0;
    float dx = px - (a.x + t * vx), dy = py - (a.y + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void IconCanvas::add(Prim p) {
    prims_.push_back(std::move(p));
}

void IconCanvas::polygon(std::vector<Point> points, bool cut) {
    if (points.size() < 3) return;
    Prim p{Kind::Polygon, cut};
    p.pts = std::move(points);
    p.minX = p.maxX = p.pts[0].x;
    p.minY = p.maxY = p.pts[0].y;
    for (auto& q : p.pts) {
        p.minX = std::min(p.minX, q.x);
        p.maxX = std::max(p.maxX, q.x);
        p.minY = std::min(p.minY, q.y);
        p.maxY = std::max(p.maxY, q.y);
    }
    add(std::move(p));
}

void IconCanvas::circle(Point c, float r, bool cut) {
    Prim p{Kind::Circle, cut};
    p.pts = {c};
    p.a = r;
    p.minX = c.x - r, p.maxX = c.x + r, p.minY = c.y - r, p.maxY = c.y + r;
    add(std::move(p));
}

void IconCanvas::arc(Point c, float rInner, float rOuter, float from, float to, bool cut) {
    Prim p{Kind::Arc, cut};
    p.pts = {c};
    p.a = rInner, p.b = rOuter, p.c = from, p.d = to;
    // The bounds are those of the whole outer circle, whatever the angles; they only have to be
    // large enough, since inside rejects on them first.
    p.minX = c.x - rOuter, p.maxX = c.x + rOuter, p.minY = c.y - rOuter, p.maxY = c.y + rOuter;
    add(std::move(p));
}

void IconCanvas::line(Point a, Point b, float width, bool cut) {
    Prim p{Kind::Line, cut};
    p.pts = {a, b};
    p.c = width / 2;
    float r = width / 2;
    p.minX = std::min(a.x, b.x) - r, p.maxX = std::max(a.x, b.x) + r;
    p.minY = std::min(a.y, b.y) - r, p.maxY = std::max(a.y, b.y) + r;
    add(std::move(p));
}

void IconCanvas::rect(Point min, Point max, float radius, bool cut) {
    Prim p{Kind::Rect, cut};
    p.pts = {min, max};
    p.d = radius;
    p.minX = min.x, p.maxX = max.x, p.minY = min.y, p.maxY = max.y;
    add(std::move(p));
}

// The numbers mean different things by kind: a circle has its radius in a, an arc its radii in a
// and b and its degrees in c and d, a line half its width in c, a rectangle its corner radius in
// d.
bool IconCanvas::inside(const Prim& p, float x, float y) {
    if (x < p.minX || x > p.maxX || y < p.minY || y > p.maxY) return false;
    switch (p.kind) {
        case Kind::Polygon: {
            bool in = false;  // even-odd rule
            for (size_t i = 0, j = p.pts.size() - 1; i < p.pts.size(); j = i++) {
                const Point &a = p.pts[i], &b = p.pts[j];
                // The first test holds only for an edge that crosses the height y, so the division
                // never meets b.y == a.y, and a corner shared by two edges is not counted twice.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        }
        case Kind::Circle: {
            float dx = x - p.pts[0].x, dy = y - p.pts[0].y;
            return dx * dx + dy * dy <= p.a * p.a;
        }
        case Kind::Arc: {
            float dx = x - p.pts[0].x, dy = y - p.pts[0].y;
            float r2 = dx * dx + dy * dy;
            if (r2 < p.a * p.a || r2 > p.b * p.b) return false;
            float deg = std::atan2(dy, dx) * 180 / kPi;
            // atan2 gives -180 to 180, while an arc may run past that: from 300 to 400, a point at
            // 10 degrees matches as 370. `from` must not exceed `to`.
            for (float turn : {-360.0f, 0.0f, 360.0f})
                if (deg + turn >= p.c && deg + turn <= p.d) return true;
            return false;
        }
        case Kind::Line:
            return distToSegment(x, y, p.pts[0], p.pts[1]) <= p.c;
        case Kind::Rect: {
            // The radius may be at most half the shorter side, or std::clamp would get its bounds
            // reversed. Example: with sides at -0.5 and 0.5 and radius 0.2, the point (0.45, 0.45)
            // is measured from (0.3, 0.3); 0.045 exceeds 0.04, so it lies outside.
            float r = p.d;
            if (r <= 0) return true;
            // Distance from the inner rectangle shrunk by the corner radius.
            float cx = std::clamp(x, p.minX + r, p.maxX - r);
            float cy = std::clamp(y, p.minY + r, p.maxY - r);
            float dx = x - cx, dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        }
    }
    return false;
}

bool IconCanvas::covers(float x, float y) const {
    bool on = false;
    // A shape is tested only where it could change the answer: a cut on covered ground, a fill on
    // bare ground.
    for (const Prim& p : prims_)
        if (p.cut ? on : !on)
            if (inside(p, x, y)) on = !p.cut;
    return on;
}

// 4 x 4 samples a pixel: icons are rasterized once per size and cached, so quality wins here.
Mask IconCanvas::rasterize(int w, int h) const {
    Mask m;
    if (w <= 0 || h <= 0) return m;
    m.w = w;
    m.h = h;
    m.a.resize(static_cast<size_t>(w) * h);
    constexpr int kSub = 4;
    // The unit box maps onto the largest centred square.
    float side = static_cast<float>(std::min(w, h));
    // A 24 x 16 mask has side 16 and ox 4; the columns beside the square map beyond -1 and 1 and
    // are sampled all the same.
    float ox = (w - side) / 2, oy = (h - side) / 2;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of the sub-cells: at 16 x 16 the first has fx =
                    // -0.984375 and fy = 0.984375, as rows run downwards and y upwards.
                    float fx = (px + (sx + 0.5f) / kSub - ox) / side * 2 - 1;
                    float fy = 1 - (py + (sy + 0.5f) / kSub - oy) / side * 2;
                    if (covers(fx, fy)) ++hits;
                }
            // Rounds to nearest: 8 hits of 16 give (2040 + 8) / 16 = 128, and 16 give 255.
            m.a[static_cast<size_t>(py) * w + px] =
                static_cast<uint8_t>((hits * 255 + kSub * kSub / 2) / (kSub * kSub));
        }
    return m;
}

}  // namespace frontend
