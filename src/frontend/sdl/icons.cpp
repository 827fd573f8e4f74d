// The game's icons, drawn by code in a unit box (x, y from -1 to 1, y up).
#include "frontend/sdl/icons.h"

#include <cmath>

namespace frontend {

namespace {

using P = IconCanvas::Point;

void crown(IconCanvas& c) {
    c.polygon({{-0.78f, -0.32f},
               {-0.9f, 0.42f},
               {-0.42f, 0.02f},
               {0, 0.58f},
               {0.42f, 0.02f},
               {0.9f, 0.42f},
               {0.78f, -0.32f}});
    c.circle({-0.9f, 0.48f}, 0.13f);
    c.circle({0, 0.66f}, 0.13f);
    c.circle({0.9f, 0.48f}, 0.13f);
    c.rect({-0.8f, -0.7f}, {0.8f, -0.42f}, 0.08f);
}

void gem(IconCanvas& c) {
    c.polygon({{-0.9f, 0.28f}, {-0.5f, 0.72f}, {0.5f, 0.72f}, {0.9f, 0.28f}, {0, -0.85f}});
    // Facets as thin cuts, so the gem reads as cut stone in one colour.
    float w = 0.07f;
    c.line({-0.9f, 0.28f}, {0.9f, 0.28f}, w, true);
    c.line({-0.5f, 0.72f}, {-0.28f, 0.28f}, w, true);
    c.line({0.5f, 0.72f}, {0.28f, 0.28f}, w, true);
    c.line({-0.28f, 0.28f}, {0, -0.85f}, w, true);
    c.line({0.28f, 0.28f}, {0, -0.85f}, w, true);
}

void pause(IconCanvas& c) {
    c.rect({-0.56f, -0.72f}, {-0.16f, 0.72f}, 0.1f);
    c.rect({0.16f, -0.72f}, {0.56f, 0.72f}, 0.1f);
}

void stats(IconCanvas& c) {
    c.rect({-0.8f, -0.75f}, {-0.36f, 0.05f}, 0.08f);
    c.rect({-0.22f, -0.75f}, {0.22f, 0.75f}, 0.08f);
    c.rect({0.36f, -0.75f}, {0.8f, 0.35f}, 0.08f);
}

// A rectangle of half-sizes (hw, hh) turned by `deg` around `centre`.
std::vector<P> turnedRect(P centre, float hw, float hh, float deg) {
    float a = deg * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    std::vector<P> out;
    for (P q : {P{-hw, -hh}, P{hw, -hh}, P{hw, hh}, P{-hw, hh}})
        out.push_back({centre.x + q.x * cs - q.y * sn, centre.y + q.x * sn + q.y * cs});
    return out;
}

void hammer(IconCanvas& c) {
    c.line({-0.66f, -0.66f}, {0.26f, 0.26f}, 0.24f);
    // The head lies across the handle, with a wider striking face on one end.
    c.polygon(turnedRect({0.32f, 0.32f}, 0.56f, 0.22f, -45));
    c.polygon(turnedRect({0.66f, -0.02f}, 0.18f, 0.3f, -45));
}

void eye(IconCanvas& c) {
    // The almond: two arcs of a large circle, as a polygon.
    std::vector<P> lens;
    const float r = 1.15f, d = 0.72f;  // circle radius, centre offset above/below
    for (int i = 0; i <= 24; ++i) {
        float x = -0.92f + 1.84f * i / 24;
        lens.push_back({x, std::sqrt(std::max(0.0f, r * r - x * x)) - d});
    }
    for (int i = 24; i >= 0; --i) {
        float x = -0.92f + 1.84f * i / 24;
        lens.push_back({x, d - std::sqrt(std::max(0.0f, r * r - x * x))});
    }
    c.polygon(lens);
    c.circle({0, 0}, 0.36f, true);
    c.circle({0, 0}, 0.22f);
}

void play(IconCanvas& c) {
    c.polygon({{-0.42f, -0.66f}, {-0.42f, 0.66f}, {0.68f, 0}});
    // Rounded tips: thick strokes along the edges.
    c.line({-0.42f, -0.66f}, {-0.42f, 0.66f}, 0.18f);
    c.line({-0.42f, 0.66f}, {0.68f, 0}, 0.18f);
    c.line({0.68f, 0}, {-0.42f, -0.66f}, 0.18f);
}

void home(IconCanvas& c) {
    c.polygon(
        {{-0.9f, 0.04f}, {0, 0.84f}, {0.9f, 0.04f}, {0.7f, 0.04f}, {0, 0.6f}, {-0.7f, 0.04f}});
    c.polygon({{-0.62f, -0.1f}, {0, 0.44f}, {0.62f, -0.1f}, {0.62f, -0.8f}, {-0.62f, -0.8f}});
    c.rect({-0.18f, -0.8f}, {0.18f, -0.26f}, 0.05f, true);
}

void replay(IconCanvas& c) {
    c.arc({0, -0.05f}, 0.46f, 0.72f, 110, 400);
    // The arrow head at the open end, pointing along the turn.
    c.polygon({{-0.02f, 0.38f}, {-0.02f, 0.98f}, {-0.46f, 0.66f}});
}

void close(IconCanvas& c) {
    c.line({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.28f);
    c.line({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.28f);
}

void music(IconCanvas& c) {
    c.circle({-0.42f, -0.56f}, 0.24f);
    c.circle({0.5f, -0.4f}, 0.24f);
    c.line({-0.2f, -0.56f}, {-0.2f, 0.54f}, 0.14f);
    c.line({0.72f, -0.4f}, {0.72f, 0.7f}, 0.14f);
    c.polygon({{-0.27f, 0.4f}, {-0.27f, 0.74f}, {0.79f, 0.9f}, {0.79f, 0.56f}});
}

void sound(IconCanvas& c) {
    c.rect({-0.86f, -0.26f}, {-0.46f, 0.26f}, 0.05f);
    c.polygon({{-0.5f, -0.26f}, {-0.5f, 0.26f}, {-0.02f, 0.68f}, {-0.02f, -0.68f}});
    c.arc({-0.02f, 0}, 0.28f, 0.42f, -50, 50);
    c.arc({-0.02f, 0}, 0.58f, 0.72f, -50, 50);
}

// The switched-off pictures: the same symbol, struck through (music) or crossed (sound), with a
// gap cut round the stroke so it reads at small sizes.
void musicOff(IconCanvas& c) {
    music(c);
    c.line({-0.86f, 0.86f}, {0.86f, -0.86f}, 0.34f, true);
    c.line({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.14f);
}

void soundOff(IconCanvas& c) {
    c.rect({-0.86f, -0.26f}, {-0.46f, 0.26f}, 0.05f);
    c.polygon({{-0.5f, -0.26f}, {-0.5f, 0.26f}, {-0.02f, 0.68f}, {-0.02f, -0.68f}});
    c.line({0.24f, -0.3f}, {0.82f, 0.3f}, 0.16f);
    c.line({0.24f, 0.3f}, {0.82f, -0.3f}, 0.16f);
}

void gear(IconCanvas& c) {
    c.circle({0, 0}, 0.62f);
    for (int i = 0; i < 8; ++i) c.polygon(turnedRect({0, 0}, 0.17f, 0.9f, i * 45.0f));
    c.circle({0, 0}, 0.26f, true);
}

void help(IconCanvas& c) {
    c.arc({0, 0.36f}, 0.2f, 0.48f, -60, 180);
    c.line({0.17f, 0.1f}, {0, -0.22f}, 0.28f);
    c.circle({0, -0.7f}, 0.17f);
}

// An open door with an arrow leaving through it.
void exitDoor(IconCanvas& c) {
    c.rect({-0.8f, -0.86f}, {0.2f, 0.86f}, 0.08f);
    c.rect({-0.6f, -0.66f}, {0, 0.66f}, 0, true);
    c.polygon({{-0.6f, -0.66f}, {-0.6f, 0.66f}, {-0.18f, 0.46f}, {-0.18f, -0.86f}});
    c.line({0.04f, 0}, {0.6f, 0}, 0.2f);
    c.polygon({{0.5f, 0.34f}, {0.94f, 0}, {0.5f, -0.34f}});
}

void check(IconCanvas& c) {
    c.line({-0.62f, 0.02f}, {-0.18f, -0.48f}, 0.26f);
    c.line({-0.18f, -0.48f}, {0.7f, 0.56f}, 0.26f);
}

// A hand pointing up, its fingertip near the top left (x -0.625), so that the picture can stand
// beside what it points at.
void finger(IconCanvas& c) {
    c.line({-0.625f, -0.1f}, {-0.625f, 0.74f}, 0.36f);
    c.rect({-0.81f, -0.86f}, {0.52f, 0.16f}, 0.3f);
    // The curled fingers' knuckles, parted by thin cuts.
    c.circle({-0.24f, 0.12f}, 0.18f);
    c.circle({0.07f, 0.1f}, 0.18f);
    c.circle({0.36f, 0.04f}, 0.16f);
    c.line({-0.41f, 0.3f}, {-0.41f, -0.06f}, 0.06f, true);
    c.line({-0.09f, 0.3f}, {-0.09f, -0.06f}, 0.06f, true);
    c.line({0.22f, 0.26f}, {0.22f, -0.06f}, 0.06f, true);
    // The thumb folded across them, set apart by a thin outline.
    c.line({-0.56f, -0.44f}, {0.22f, -0.2f}, 0.4f, true);
    c.line({-0.56f, -0.44f}, {0.22f, -0.2f}, 0.28f);
}

// A ball leaving speed lines behind it: what the reduced-motion switch is about.
void motion(IconCanvas& c) {
    c.circle({0.38f, 0}, 0.4f);
    c.line({-0.88f, 0.3f}, {-0.22f, 0.3f}, 0.14f);
    c.line({-0.7f, 0}, {-0.12f, 0}, 0.14f);
    c.line({-0.88f, -0.3f}, {-0.22f, -0.3f}, 0.14f);
}

void motionOff(IconCanvas& c) {
    motion(c);
    c.line({-0.86f, 0.86f}, {0.86f, -0.86f}, 0.34f, true);
    c.line({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.14f);
}

// Four corners pointing out: the picture fills the screen.
void fullscreen(IconCanvas& c) {
    const float w = 0.16f, e = 0.82f, l = 0.42f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            c.line({sx * e, sy * e}, {sx * (e - l), sy * e}, w);
            c.line({sx * e, sy * e}, {sx * e, sy * (e - l)}, w);
        }
}

// The same corners turned in: back to a window.
void fullscreenOff(IconCanvas& c) {
    const float w = 0.16f, e = 0.34f, l = 0.42f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            c.line({sx * e, sy * e}, {sx * (e + l), sy * e}, w);
            c.line({sx * e, sy * e}, {sx * e, sy * (e + l)}, w);
        }
}

struct IconEntry {
    std::string_view name;
    IconDraw draw;
};

// One table from icon name to its drawing.
constexpr IconEntry kIcons[] = {
    {"crown", crown},
    {"gem", gem},
    {"pause", pause},
    {"stats", stats},
    {"hammer", hammer},
    {"eye", eye},
    {"play", play},
    {"home", home},
    {"replay", replay},
    {"close", close},
    {"music", music},
    {"sound", sound},
    {"check", check},
    {"musicOff", musicOff},
    {"soundOff", soundOff},
    {"gear", gear},
    {"help", help},
    {"exit", exitDoor},
    {"finger", finger},
    {"motion", motion},
    {"motionOff", motionOff},
    {"fullscreen", fullscreen},
    {"fullscreenOff", fullscreenOff},
};

}  // namespace

IconDraw findIcon(std::string_view name) {
    for (const auto& e : kIcons)
        if (e.name == name) return e.draw;
    return nullptr;
}

std::vector<std::string_view> iconNames() {
    std::vector<std::string_view> out;
    for (const auto& e : kIcons) out.push_back(e.name);
    return out;
}

}  // namespace frontend
