// The tutorial "howtoplay" in the game screen's look: the same background, bar, framed board,
// column bands and tiles. The board holds the script's starting blocks: an 8 and a 2 at the top
// of columns 1 and 3 and a 32 at the top of column 4; the first 2 to throw is copied from a
// template kept out of sight.
#include "game/scenes/howtoplay.h"

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/desktop/KeyboardPlay.h"
#include "game/scenes/help_overlay.h"
#include "game/scenes/scene_kit.h"
#include "game/tutorial/htpYonetim.h"
#include "game/tutorial/htp_Butonlar.h"
#include "game/tutorial/sutunadokun.h"

namespace game {

namespace {

using engine::Object;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
using namespace scene_kit;

constexpr float kTopY = 582;  // the top bar, as on the game screen
constexpr float kBoardHeight = board::kRows * board::kCell;
constexpr float kPopupY = 140;    // the praise, over the empty middle of the board
constexpr float kQuestionY = 80;  // the final question's card
constexpr engine::Color kFrame{0.16f, 0.18f, 0.25f, 1};
constexpr engine::Color kInner{0.065f, 0.07f, 0.095f, 1};
constexpr engine::Color kLaunchSpot{0.17f, 0.19f, 0.26f, 0.85f};

// A block tile as the game screen draws one: a rounded square with its number on it.
Object& tile(Object& parent, const std::string& name, Vec3 at, const char* text,
             htp::Colour8 colour) {
    Object& b = image(parent, name, at, {116, 116}, htp::paint(colour), Shape::RoundedTile);
    engine::Text& label = b.createChild(block_parts::kLabel).addText();
    label.text = text;
    label.fontSize = 50;
    label.color = kWhite;
    label.box = {108, 90};
    label.inkFromTile = true;
    return b;
}

void buildTop(Object& canvas, htpYonetim& m, const engine::ObjectRef& handlers) {
    image(canvas, "ustBar", {0, kTopY, 0}, {696, 108}, kBar);
    label(canvas, "baslikText", {0, kTopY, 0}, "HOW TO PLAY", 36, kGold, {300, 50});
    m.skipB =
        &button(canvas, "skipB", {248, kTopY, 0}, {176, 76}, kSlot, "play", "Skip", 30, [handlers] {
            if (handlers)
                if (auto* b = handlers->behaviour<htp_Butonlar>()) b->VButSkip();
        });
}

// The play area, placed so the canvas's spawn point is the board's launch line. Only columns 2
// and 3 answer a press; the other three take it and do nothing.
void buildBoard(Object& canvas, htpYonetim& m) {
    Object& area = node(canvas, "oyunalanih", {0, htp::kPlayAreaY, 0});
    area.addImage() = {kFrame, {660, 904}, Shape::Panel, "", false};
    m.oyunalanih = &area;
    image(area, "tahtaIc", {0, 0, 0}, {640, 884}, kInner);
    image(area, "firlatmaYeri", {0, board::kLaunchY, 0}, {136, 136}, kLaunchSpot,
          Shape::RoundedTile);

    engine::ObjectRef* refs[] = {&m.sutun1, &m.sutun2, &m.sutun3, &m.sutun4, &m.sutun5};
    for (int i = 0; i < board::kColumns; ++i) {
        const std::string name = "sutun" + std::to_string(i + 1) + "_I";
        Object& column = image(area, name, {board::columnX(i), 0, 0}, {120, kBoardHeight},
                               htp::paint(htp::kColumnNormal));
        engine::TouchArea& touch = column.addTouchArea();
        touch.size = {board::kCell, kBoardHeight};
        if (name == htp::kColumn2Name || name == htp::kColumn3Name) {
            column.addBehaviour<sutunadokun>();
            touch.onPress = [ref = column.ref()](Vec2) {
                if (ref)
                    if (auto* s = ref->behaviour<sutunadokun>()) s->VBasildi();
            };
        }
        *refs[i] = &column;
    }
    // The first throw goes into column 3, in the colour of the 2 about to be thrown.
    m.sutun3->image()->color = htp::paint(htp::highlight(htp::kBlock2));

    m.blok8 = &tile(area, "blok8", {board::columnX(0), htp::kTopRowY, 0}, "8", htp::kBlock8);
    m.usttekiBlok =
        &tile(area, "usttekiBlok", {htp::kColumn3X, htp::kTopRowY, 0}, "2", htp::kBlock2);
    tile(area, "blok32", {htp::kColumn4X, htp::kTopRowY, 0}, "32", htp::kBlock32);

    // The template of the first block: shown itself, so its copies are, in a hidden holder.
    Object& templates = node(canvas, "sablonlar", {0, -2000, 0});
    templates.setActive(false);
    m.altBlok2 = &tile(templates, "altBlok2", {0, 0, 0}, "2", htp::kBlock2);
}

// The finger, with a ring that keeps tapping at its tip.
void buildFinger(Object& canvas, htpYonetim& m) {
    Object& finger = icon(canvas, "fingerI", htp::kFingerAtColumn3, 160, "finger", kWhite);
    Object& ring =
        image(finger, "fingerHalka", {-50, 70, 0}, {90, 90}, {1, 1, 1, 0.5f}, Shape::Circle);
    auto& a = ring.addAnimator();
    a.clips.push_back(
        clip("tap", 1.2f, true,
             {{engine::AnimProperty::ScaleXY, {{0, 0.4f}, {0.9f, 1.4f}, {1.2f, 1.4f}}},
              {engine::AnimProperty::Alpha, {{0, 0.5f}, {0.9f, 0}, {1.2f, 0}}}}));
    a.playOnShow = "tap";
    m.fingerI = &finger;
}

// The praise: it pops in, holds, then shrinks away; the script hides it once it is small.
void buildPopup(Object& canvas, htpYonetim& m) {
    using engine::AnimProperty;
    Object& popup = image(canvas, "niceworkAnimli", {0, kPopupY, 0}, {560, 124}, kCard);
    label(popup, "niceworkText", {0, 0, 0}, htp::kFirstPraise, 56, kGold, {520, 84});
    auto& a = popup.addAnimator();
    a.clips.push_back(clip(
        "nicework", 1.4f, false,
        {{AnimProperty::ScaleXY, {{0, 0.5f}, {0.15f, 1.1f}, {0.3f, 1}, {1.0f, 1}, {1.4f, 0.2f}}}}));
    a.playOnShow = "nicework";
    popup.setActive(false);
    m.niceworkAnimli = &popup;
}

void buildQuestion(Object& canvas, htpYonetim& m, const engine::ObjectRef& handlers) {
    Object& card = image(canvas, "finalSoruText", {0, kQuestionY, 0}, {620, 330}, kCard);
    label(card, "finalSoruLabel", {0, 96, 0}, "Ready to play for real?", 44, kWhite, {560, 60});
    label(card, "finalSoruAlt", {0, 40, 0}, "Or watch how it works once more.", 26, kMuted,
          {560, 36});
    card.setActive(false);
    m.finalSoruText = &card;

    auto call = [handlers](void (htp_Butonlar::*handler)()) {
        return [handlers, handler] {
            if (handlers)
                if (auto* b = handlers->behaviour<htp_Butonlar>()) (b->*handler)();
        };
    };
    Object& replay = button(canvas, "replayB", {-144, kQuestionY - 70, 0}, {256, 100}, kSlot,
                            "replay", "Replay", 34, call(&htp_Butonlar::VButReplay));
    Object& ok = button(canvas, "okB", {144, kQuestionY - 70, 0}, {256, 100}, kGreen, "check", "OK",
                        34, call(&htp_Butonlar::VButOK));
    replay.setActive(false);
    ok.setActive(false);
    m.replayB = &replay;
    m.okB = &ok;
}

}  // namespace

void buildHowToPlay(engine::Runtime&, engine::Object& root) {
    Object& canvas = root.createChild("canvash");
    htpYonetim& manager = canvas.addBehaviour<htpYonetim>();
    manager.canvash = &canvas;
    image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, kBackground, Shape::Rect);

    Object& handlers = node(canvas, "htpButonlar", {0, 0, 0});
    handlers.addBehaviour<htp_Butonlar>();

    buildTop(canvas, manager, handlers.ref());
    buildBoard(canvas, manager);
    buildFinger(canvas, manager);
    buildPopup(canvas, manager);
    buildQuestion(canvas, manager, handlers.ref());
    label(canvas, "ipucuText", {0, -585, 0}, "Equal numbers next to each other merge", 28, kMuted,
          {640, 40});

    // Here a press on a column is the whole throw: a column key taps it.
    KeyboardPlay& keys = root.addBehaviour<KeyboardPlay>();
    keys.aimTargets = {manager.sutun1, manager.sutun2, manager.sutun3, manager.sutun4,
                       manager.sutun5};
    keys.tapColumns = true;
    std::vector<HelpLine> lines = {
        {nullptr, nullptr, {}, nullptr, "KEYS"},
        {"1 \u2013 5", nullptr, {}, nullptr, "Tap that column (or click it)"},
    };
    for (const HelpLine& l : commonHelpKeys("Close this help")) lines.push_back(l);
    lines.push_back({nullptr, nullptr, {}, nullptr, "BUTTONS"});
    lines.push_back({nullptr, "play", kWhite, "Skip", "Straight to the game"});
    lines.push_back({nullptr, "replay", kWhite, nullptr, "Replay: watch it once more"});
    lines.push_back({nullptr, "check", kWhite, "OK", "On to the game"});
    lines.push_back({nullptr, "finger", kWhite, nullptr, "Tap the column the hand points at"});
    keys.help = &buildHelpOverlay(canvas, "How to play", lines);
}

}  // namespace game
