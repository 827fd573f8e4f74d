// The board's scene data: the framed play area with its touch, the five column highlights, the
// launch spot and the next-block frame, the layer the waiting blocks hang in, and the fixed set of
// block objects parked out of sight.
#include <cstdio>
#include <string>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/DangerMarks.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;

// One block object for every board cell (35), the current and the next block and the aimed one,
// with a little to spare.
constexpr int kBlockCount = 40;
constexpr float kColumnGrey = 28.0f / 255.0f;
constexpr float kBoardHeight = board::kRows * board::kCell;

struct Deco {
    const char* name;
    Vec3 at;  // in the play area
    Vec2 size;
    Shape shape;
    Color colour;
};

// Under the column highlights and the blocks: the board's inner face, the launch spot (canvas
// (0, -430)) and the frame of the next-block preview (canvas (-168, -413.5)). The launch spot and
// the preview's frame lie below the frame, on the tray.
constexpr Deco kDecor[] = {
    {"tahtaIc", {0, 0, 0}, {644, kBoardHeight}, Shape::Panel, {0.065f, 0.07f, 0.095f, 1}},
    // A well the current block sits in, its top hidden under the block.
    {"firlatmaYeri",
     {0, board::kLaunchY - 8, 0},
     {132, 120},
     Shape::RoundedTile,
     {0.09f, 0.10f, 0.14f, 1}},
    {"sonrakiCerceve", {-168, -483.5f, 0}, {80, 80}, Shape::RoundedTile, {0.09f, 0.10f, 0.14f, 1}},
};

engine::Object& image(engine::Object& parent, const std::string& name, Vec3 at, Vec2 size,
                      Shape shape, Color colour) {
    return scene_kit::image(parent, name, at, size, colour, shape);
}

// A tile with its label, crown, glow and burst. Its own touch is for the smash tool only.
engine::Object& block(engine::Object& parking, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "blok%02d", i);
    engine::Object& b = image(parking, name, {0, 0, 0}, {116, 116}, Shape::RoundedTile, {});

    b.createChild(block_parts::kLight).addLight();

    engine::Text& label = b.createChild(block_parts::kLabel).addText();
    label.fontSize = 50;
    label.color = {1, 1, 1, 1};
    label.box = {108, 90};
    label.inkFromTile = true;  // white on the dark ladder colours, dark on the light ones

    // The crown sits inside the tile over its number, clear of the block above.
    engine::Object& crown =
        image(b, block_parts::kCrown, {0, 40, 0}, {38, 26}, Shape::Icon, {1.0f, 0.82f, 0.18f, 1});
    crown.image()->icon = "crown";
    crown.setActive(false);

    b.createChild(block_parts::kParticles).addParticles();

    engine::TouchArea& touch = b.addTouchArea();
    touch.enabled = false;
    touch.size = {116, 116};
    touch.onPress = [ref = b.ref()](Vec2) {
        if (KoordKontrol::instance) KoordKontrol::instance->VPatlatBlock(ref);
    };
    return b;
}

}  // namespace

void buildBoardArea(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                    KoordKontrol& board) {
    engine::Object& area = board.object();
    manager.oyunalani = &area;

    // The frame; the touch covers the board and the launch strip under it, across the width.
    // The frame: a rim round the seven rows that ends above the current block's top.
    area.addImage() = {{0.16f, 0.18f, 0.25f, 1}, {660, kBoardHeight + 12}, Shape::Panel, "", false};
    engine::TouchArea& touch = area.addTouchArea();
    touch.size = {720, 1080};
    touch.onPress = [&board](Vec2 p) { board.onPress(p); };
    touch.onDrag = [&board](Vec2 p) { board.onDrag(p); };
    touch.onRelease = [&board](Vec2 p) { board.onRelease(p); };
    touch.onCancel = [&board](Vec2 p) { board.onCancel(p); };
    area.addAudioSource(rt.audio());

    for (const Deco& d : kDecor) image(area, d.name, d.at, d.size, d.shape, d.colour);
    for (int i = 0; i < board::kColumns; ++i) {
        manager.sutunlarI.push_back(
            &image(area, "sutun" + std::to_string(i), {board::columnX(i), 0, 0},
                   {120, kBoardHeight}, Shape::Panel, {kColumnGrey, kColumnGrey, kColumnGrey, 1}));
    }

    // Over the columns and under the blocks: the free cells of a column close to the bottom.
    DangerMarks& danger = area.createChild("dangerMarks").addBehaviour<DangerMarks>();
    for (int i = 0; i < board::kColumns; ++i) {
        engine::Object& mark =
            image(danger.object(), "dangerMark" + std::to_string(i), {board::columnX(i), 0, 0},
                  {116, board::kCell}, Shape::Panel, {0.95f, 0.22f, 0.16f, 0});
        mark.setActive(false);
        danger.marks.push_back(&mark);
    }

    // The waiting blocks hang here: over the board and the bars, under the pop-ups and panels.
    manager.canvasimiz = &canvas.createChild("bekleyenBloklar");

    // Parked blocks wait far below the view, hidden.
    engine::Object& parking = canvas.createChild("disarda");
    parking.localPosition = {0, -2000, 0};
    parking.setActive(false);
    for (int i = 0; i < kBlockCount; ++i) manager.kopBloklarList.push_back(&block(parking, i));
}

}  // namespace game
