#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "frontend/sdl/draw_list.h"
#include "frontend/sdl/font_file.h"
#include "frontend/sdl/shape_textures.h"
#include "frontend/sdl/text_cache.h"
#include "frontend/sdl/view.h"

namespace frontend {

// Draws a scene graph with an SDL renderer: the same painter serves the window (any renderer)
// and PNG snapshots (the software renderer on a surface). Draw order is the tree's pre-order:
// parents before children, older siblings first; hidden subtrees are skipped whole.
class Painter {
  public:
    // `font` may be empty: labels are then skipped. `log` (optional) hears of unknown icons once.
    // `format` is the target's pixel format, which its textures are made to match; left
    // unknown, it is the renderer's window's (a software renderer on a surface has no window:
    // pass the surface's).
    Painter(SDL_Renderer* renderer, FontFile font, engine::Log* log = nullptr,
            uint32_t format = SDL_PIXELFORMAT_UNKNOWN);

    // Paints a whole target of `targetW` x `targetH` pixels: letterbox bars, then the scene's
    // canvas fitted into `view`.
    void draw(engine::Object& root, const View& view, int targetW, int targetH);
    // Spares the player motion (the presentation's reduced motion): no particle bursts, no
    // glows, and a picture the game blinks is drawn steadily, dimmed, in both phases.
    void setReducedMotion(bool on) { reducedMotion_ = on; }
    // The target keeps what was drawn on it from one draw to the next (SDL's software renderer
    // on a window or a surface does; a GPU's back buffer does not): a draw then repaints only
    // where the picture changed. repaintAll() makes the next draw paint everything, for a
    // target whose pixels were lost (resized, uncovered, reset).
    void setKeepsPicture(bool on) { keepsPicture_ = on; }
    void repaintAll() { painted_ = false; }
    // The surface a software renderer made on a surface draws on (a window's renderer is found
    // by itself): there the painter adds glows itself, the same pixels faster than SDL's blit.
    void setTarget(SDL_Surface* surface) { target_ = surface; }
    // What the last draw repainted.
    const DrawList::Played& played() const { return played_; }

    // What the last draw painted, for tests and the benchmark.
    struct Stats {
        int images = 0, labels = 0, lights = 0, sprites = 0;
    };
    const Stats& stats() const { return stats_; }
    TextCache& text() { return text_; }
    // Every label the last draw painted: its object, the size it asked for and the size it was
    // drawn at after shrinking to fit (target pixels), and where its picture went.
    struct DrawnLabel {
        const engine::Object* object;
        int asked, px;
        SDL_Rect rect;
    };
    const std::vector<DrawnLabel>& labels() const { return labels_; }
    ShapeTextures& shapes() { return shapes_; }

    // Colours of the frame around the scene, where it has no backdrop of its own: one that has
    // fills the sides of a wide window (and the top and bottom of a tall one) with its colour.
    static constexpr SDL_Color kBars{10, 10, 13, 255};
    static constexpr SDL_Color kCanvas{0, 0, 0, 255};
    // How dark the drop shadow under light text is.
    static constexpr uint8_t kShadowAlpha = 82;
    // How buttons answer the pointer and the keyboard: a hovered face turns this much lighter,
    // a held button sinks this many canvas units, a locked one fades its face and contents; the
    // focused one wears a ring this far outside its edge.
    static constexpr float kHoverLight = 0.16f;
    static constexpr float kHeldDepth = 5;
    static constexpr float kHeldShade = 0.86f;
    static constexpr float kLockedFade = 0.5f;
    static constexpr float kRingGap = 7, kRingWidth = 4;
    static constexpr SDL_Color kRing{255, 255, 255, 240};
    // A steadily drawn blinking picture (reduced motion) keeps this much of its alpha.
    static constexpr float kSteadyBlink = 0.6f;

  private:
    struct Box {
        float x0, y0, x1, y1;  // target pixels
    };
    void visit(engine::Object& o, engine::Vec3 parentPos, engine::Vec3 parentScale, bool isRoot);
    void drawImage(const engine::Object& o, const engine::Image& img, engine::Vec3 pos,
                   engine::Vec3 scale);
    void drawText(const engine::Object& o, const engine::Text& t, engine::Vec3 pos,
                  engine::Vec3 scale);
    static float growth(const engine::Object& o);
    void drawFocusRing(const engine::Object& o, engine::Vec3 pos, engine::Vec3 scale);
    // Canvas units to target pixels, with the sink of a held button the point is part of.
    engine::Vec2 toPixels(const engine::Vec3& canvas) const;
    void drawLight(const engine::Light2D& l, engine::Vec3 pos, engine::Vec3 scale);
    void drawParticles(const engine::Particles& p, engine::Vec3 pos, engine::Vec3 scale);

    void fillRect(int x0, int y0, int x1, int y1, SDL_Color c);
    void fillOpaque(const SDL_Rect& r, SDL_Color c);
    void roundRect(int x0, int y0, int x1, int y1, int r, SDL_Color c);
    void tile(const Box& b, SDL_Color c);
    void panel(const Box& b, SDL_Color c);
    void copy(SDL_Texture* t, int x, int y, int w, int h, uint8_t alpha);
    // The renderer's target surface when additive copies can be written to it by hand.
    SDL_Surface* directTarget(int targetW, int targetH) const;
    bool offCanvas(const Box& b) const;
    // Whether the first image drawn is an opaque rectangle over the whole canvas; its colour.
    bool hasBackdrop(engine::Object& root, SDL_Color* colour = nullptr) const;

    template <class T>
    struct Effect {
        const T* what;
        engine::Vec3 pos, scale;
    };
    std::vector<Effect<engine::Light2D>> lights_;
    // Where this frame's labels were drawn: glows and sparks go on top of everything, and over
    // a label they stay light, so the number under a merge or a burst can still be read.
    std::vector<DrawnLabel> labels_;
    const SDL_Rect* labelAt(int x, int y) const;
    bool overLabel(const SDL_Rect& r) const;
    std::vector<Effect<engine::Particles>> bursts_;

    SDL_Renderer* renderer_;
    TextureFormats formats_;
    TextCache text_;
    ShapeTextures shapes_;
    engine::Log* log_;
    View view_;
    View::Rect canvas_{};
    float scale_ = 1;
    Stats stats_;
    bool reducedMotion_ = false;
    // This frame's drawing and the last one's, to repaint only where they differ.
    DrawList lists_[2];
    std::vector<SDL_Texture*> dropped_;  // destroyed at the end of the frame: lists forget them
    int current_ = 0;
    bool keepsPicture_ = false, painted_ = false;
    SDL_Surface* target_ = nullptr;
    SDL_Surface* direct_ = nullptr;  // this draw's target surface, when it is written by hand
    DrawList::Played played_;
    // What the subtree being drawn inherits from a button above it: a sink in pixels and a fade;
    // and how the face of the button now drawn is tinted.
    struct Look {
        float dy = 0, alpha = 1;
    };
    Look look_;
    enum class Face { Plain, Hovered, Held, Locked };
    Face face_ = Face::Plain;
};

}  // namespace frontend
