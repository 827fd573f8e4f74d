#pragma once
#include <algorithm>
#include <cmath>

#include "engine/vec.h"

namespace frontend {

// The game's canvas, in canvas units: portrait 720 x 1280, origin at the centre, y up.
inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

// Where the canvas lands on a render target: a rectangle in target pixels. The canvas is scaled
// uniformly to fit it and centred, the same mapping engine::Input uses for the pointer, so what
// is drawn and what is hit agree at every size.
struct View {
    float x = 0, y = 0;
    float w = kCanvasWidth, h = kCanvasHeight;

    float scale() const { return std::min(w / kCanvasWidth, h / kCanvasHeight); }
    bool empty() const { return w < 1 || h < 1; }

    engine::Vec2 toPixels(const engine::Vec3& canvas) const {
        float s = scale();
        return {x + w / 2 + canvas.x * s, y + h / 2 - canvas.y * s};
    }

    // The canvas itself inside this view, in whole pixels: what the scene may paint; the rest
    // of the view is letterbox.
    struct Rect {
        int x, y, w, h;
    };
    Rect canvasRect() const {
        float s = scale();
        int cw = static_cast<int>(std::lround(kCanvasWidth * s));
        int ch = static_cast<int>(std::lround(kCanvasHeight * s));
        int cx = static_cast<int>(std::lround(x + (w - cw) / 2));
        int cy = static_cast<int>(std::lround(y + (h - ch) / 2));
        return {cx, cy, cw, ch};
    }

    // The letterboxed view of a target of `width` x `height` pixels: the largest 9:16 rectangle
    // that fits, centred, in whole pixels.
    static View fit(int width, int height) {
        if (width <= 0 || height <= 0) return {0, 0, 0, 0};
        float s = std::min(width / kCanvasWidth, height / kCanvasHeight);
        float vw = std::round(kCanvasWidth * s), vh = std::round(kCanvasHeight * s);
        return {std::floor((width - vw) / 2), std::floor((height - vh) / 2), vw, vh};
    }
};

}  // namespace frontend
