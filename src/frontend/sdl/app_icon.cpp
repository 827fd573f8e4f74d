#include "frontend/sdl/app_icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/png_file.h"
#include "frontend/sdl/software_target.h"
#include "frontend/sdl/view.h"
#include "game/values/ladder.h"

namespace frontend {

namespace {

// The square around the block, in canvas units: the board's 116-unit block and a margin.
constexpr float kFrame = 128;
constexpr float kBlock = 116;

// One block as the board builds it (game/scenes/board_area.cpp): a rounded tile in the step's
// colour with a white label, over a backdrop that covers the whole canvas.
std::shared_ptr<engine::Object> iconScene(const engine::Color& backdrop) {
    const ladder::Step& step = ladder::kSteps[0];
    auto root = engine::Object::create("icon");
    root->createChild("backdrop").addImage() = {
        backdrop, {kCanvasWidth, kCanvasHeight}, engine::Shape::Rect, "", false};
    engine::Object& block = root->createChild("blok");
    block.addImage() = {ladder::paintColor({step.r, step.g, step.b, 1}),
                        {kBlock, kBlock},
                        engine::Shape::RoundedTile,
                        "",
                        false};
    block.createChild("text").addText() = {
        step.text, 50, {1, 1, 1, 1}, engine::Align::Center, {108, 90}};
    return root;
}

// The view that puts the square frame over the whole picture: the canvas is larger than the
// picture on every side, so the painter draws no letterbox.
View iconView(int size) {
    float scale = size / kFrame;
    float w = kCanvasWidth * scale, h = kCanvasHeight * scale;
    return {(size - w) / 2, (size - h) / 2, w, h};
}

bool render(int size, const FontFile& font, const engine::Color& backdrop,
            std::vector<uint32_t>& out, std::string& error) {
    SoftwareTarget target(size, size);
    if (!target.valid()) {
        error = "icon: " + target.error();
        return false;
    }
    Painter painter(target.renderer(), font);
    auto scene = iconScene(backdrop);
    painter.draw(*scene, iconView(size), size, size);
    out.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) out[static_cast<size_t>(y) * size + x] = target.pixel(x, y);
    return true;
}

uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

}  // namespace

// The painter draws on an opaque canvas, so the icon is drawn twice, over black and over white,
// and the transparency read from the difference: a pixel of coverage a and colour c shows as a*c
// over black and a*c + (1 - a) over white. Exact for any stack of blended layers, up to rounding.
bool drawAppIcon(int size, const FontFile& font, std::vector<uint32_t>& pixels,
                 std::string& error) {
    std::vector<uint32_t> black, white;
    if (!render(size, font, {0, 0, 0, 1}, black, error) ||
        !render(size, font, {1, 1, 1, 1}, white, error))
        return false;
    pixels.resize(black.size());
    for (size_t i = 0; i < black.size(); ++i) {
        int spread = 0;
        for (int shift : {16, 8, 0})
            spread += static_cast<int>(channel(white[i], shift)) -
                      static_cast<int>(channel(black[i], shift));
        uint32_t a = static_cast<uint32_t>(std::clamp(255 - (spread + 1) / 3, 0, 255));
        uint32_t argb = a << 24;
        if (a > 0)
            for (int shift : {16, 8, 0}) {
                uint32_t c = std::min<uint32_t>(255, (channel(black[i], shift) * 255 + a / 2) / a);
                argb |= c << shift;
            }
        pixels[i] = argb;
    }
    return true;
}

bool saveAppIcon(int size, const std::string& path, std::string& error) {
    FontFile font;
    if (!loadFont("", font, error)) return false;
    std::vector<uint32_t> pixels;
    if (!drawAppIcon(size, font, pixels, error)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("icon: ") + SDL_GetError();
        return false;
    }
    bool ok = writePng(s, path, error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace frontend
