// The main screen "Ana_Ekran": the canvas carrying the manager, the top bar, the title, the
// buttons, the two panels and the music player.
#include "game/scenes/main_screen.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/desktop/DisplaySwitches.h"
#include "game/desktop/KeyboardPlay.h"
#include "game/mainscreen/AS_Buttons.h"
#include "game/mainscreen/AS_Notice.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/SwitchLook.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/games_view.h"
#include "game/scenes/help_overlay.h"
#include "game/scenes/music_player.h"
#include "game/scenes/scene_kit.h"
#include "game/values/ladder.h"

namespace game {

namespace {

using engine::Image;
using engine::Object;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
using namespace scene_kit;

constexpr float kTopY = 582;  // centre of the top bar, as on the game screen

// What the keys and every button of the screen do.
std::vector<HelpLine> helpLines() {
    std::vector<HelpLine> lines = commonHelpKeys("The exit question");
    lines.insert(lines.begin() + 1, {"M   S", nullptr, {}, nullptr, "Music, sound on or off"});
    const std::vector<HelpLine> buttons = {
        {nullptr, nullptr, {}, nullptr, "BUTTONS"},
        {nullptr, "play", kWhite, nullptr, "New game, or the one you left"},
        {nullptr, "help", kWhite, nullptr, "A short guided game"},
        {nullptr, "gear", kWhite, nullptr, "Music, sound, motion, screen"},
        {nullptr, "stats", kWhite, nullptr, "Leaderboard"},
        {nullptr, "exit", kWhite, nullptr, "Quit the game"},
        {nullptr, "play", kGreen, "+100", "100 diamonds for an ad"},
        {nullptr, "crown", kGold, nullptr, "Your best score"},
        {nullptr, "gem", kGem, nullptr, "Diamonds: smash, NEXT, revive"},
    };
    lines.insert(lines.begin(), HelpLine{nullptr, nullptr, {}, nullptr, "KEYS"});
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    return lines;
}
constexpr float kSwitchSize = 84;

// A handler of the screen's button object, called through its handle so a click after the scene
// is gone does nothing.
std::function<void()> call(Object& handlers, void (AS_Buttons::*handler)()) {
    return [ref = handlers.ref(), handler] {
        if (ref)
            if (auto* b = ref->behaviour<AS_Buttons>()) (b->*handler)();
    };
}

// The switches' pictures: the symbol lit while on, struck through and dimmed while off.
Image picture(const char* icon, engine::Color c) {
    return {c, {kSwitchSize, kSwitchSize}, Shape::Icon, icon, false};
}

void buildTop(Object& canvas, AS_Yonetim& m, AS_Buttons& b) {
    Object& top = node(canvas, "ustKisim", {0, 0, 0});
    image(top, "ustBar", {0, kTopY, 0}, {696, 108}, kBar);

    Object& best = image(top, "rekorPill", {-236, kTopY + 20, 0}, {200, 54}, kWell);
    icon(best, "rekorCrown", {-66, 0, 0}, 36, "crown", kGold);
    m.asRekorText = &label(best, "asRekorText", {20, 0, 0}, "0", 30, kGold, {132, 42});
    label(top, "rekorCaption", {-236, kTopY - 32, 0}, "BEST", 26, kMuted, {200, 32});

    Object& gems = image(top, "elmasPill", {236, kTopY + 20, 0}, {200, 54}, kWell);
    icon(gems, "elmasIcon", {-66, 0, 0}, 40, "gem", kGem);
    m.asElmasText = &label(gems, "asElmasText", {20, 0, 0}, "0", 30, kWhite, {132, 42});
    b.free100AdB = &button(top, "free100AdB", {236, kTopY - 30, 0}, {200, 44}, kGreen, "play",
                           "+100", 26, offerAd(canvas, kAdAsOdullu));
}

// The ladder's bright colours: its grey would look switched off among them.
constexpr int kBrightSteps[] = {0, 1, 2, 3, 4, 5, 7, 8};

// Faint blocks behind everything, as if a board had been left half full.
void buildBackdrop(Object& canvas) {
    struct Ghost {
        float x, y, size;
    };
    // All inside the canvas: one cut at its edge would show it against a wide window's sides.
    constexpr Ghost kGhosts[] = {{-300, 440, 104},  {296, 440, 96},   {-290, 90, 124},
                                 {296, 150, 112},   {-300, -250, 96}, {292, -300, 124},
                                 {-250, -560, 112}, {270, -590, 96}};
    Object& backdrop = node(canvas, "backdrop", {0, 0, 0});
    for (size_t i = 0; i < std::size(kGhosts); ++i) {
        const Ghost& g = kGhosts[i];
        const ladder::Step& s = ladder::kSteps[kBrightSteps[i % std::size(kBrightSteps)]];
        engine::Color c = ladder::paintColor({s.r, s.g, s.b, 1});
        c.a = 0.10f;
        image(backdrop, "ghost" + std::to_string(i), {g.x, g.y, 0}, {g.size, g.size}, c,
              Shape::RoundedTile);
    }
}

// The name on a row of blocks in the ladder's colours, like a board's top row.
void buildTitle(Object& canvas) {
    const std::string word = "UPMERGE";
    const float size = 88, step = 94;
    Object& title = node(canvas, "titleBlocks", {0, 300, 0});
    for (size_t i = 0; i < word.size(); ++i) {
        const ladder::Step& s = ladder::kSteps[kBrightSteps[i]];
        const float x = (static_cast<float>(i) - (word.size() - 1) / 2.0f) * step;
        const float y = i % 2 ? -14.0f : 14.0f;
        Object& tile = image(title, std::string("titleBlock") + word[i], {x, y, 0}, {size, size},
                             ladder::paintColor({s.r, s.g, s.b, 1}), Shape::RoundedTile);
        label(tile, std::string("titleLetter") + word[i], {0, 4, 0}, std::string(1, word[i]), 60,
              kWhite, {70, 70});
    }
    icon(canvas, "titleCrown", {0, 420, 0}, 70, "crown", kGold);
    label(canvas, "titleCaption", {0, 195, 0}, "THROW  ·  MERGE  ·  GROW", 26, kMuted, {600, 36});
}

void buildButtons(Object& canvas, Object& handlers, AS_Buttons& b) {
    b.playB = &button(canvas, "playB", {0, 10, 0}, {480, 150}, kGreen, "play", "PLAY", 64,
                      call(handlers, &AS_Buttons::VPlayB));
    button(canvas, "howToPlayB", {0, -150, 0}, {480, 90}, kViolet, "help", "How to play", 36,
           call(handlers, &AS_Buttons::VButHowtoPlay));

    // Wide enough for "Leaderboard" at the size of its neighbours.
    const float y = -360, gap = 214;
    const engine::Vec2 size{204, 128};
    b.settingsB = &button(canvas, "settingsB", {-gap, y, 0}, size, kSlot, "gear", "Settings", 26,
                          call(handlers, &AS_Buttons::VButPanelSettings));
    button(canvas, "leaderboardB", {0, y, 0}, size, kSlot, "stats", "Leaderboard", 26,
           showLeaderboards(canvas));
    b.exitB = &button(canvas, "exitB", {gap, y, 0}, size, kSlot, "exit", "Exit", 26,
                      call(handlers, &AS_Buttons::VButExit));
}

// A switch: its picture is the button's own image, on a round plate that takes the taps with it,
// its name and its state in words under it. It starts on its `on` picture, which a stored value
// other than 0 or 1 leaves it showing.
Object& switchButton(Object& card, const std::string& name, float x, float y,
                     const std::string& caption, const Image& on, SwitchLook::Setting setting,
                     std::function<void()> onClick) {
    Object& plate = image(card, name + "Plate", {x, y, 0}, {150, 150}, kSlot, Shape::Circle);
    Object& sw = node(plate, name, {0, 0, 0});
    sw.addImage() = on;
    engine::Button& button = sw.addButton();
    button.size = {150, 150};
    button.onClick = std::move(onClick);
    label(card, name + "Caption", {x, y - 108, 0}, caption, 28, kWhite, {270, 38});
    SwitchLook& look = sw.addBehaviour<SwitchLook>();
    look.setting = setting;
    look.symbol = &sw;
    look.plate = &plate;
    look.state = &label(card, name + "State", {x, y - 142, 0}, "", 26, kMuted, {120, 32});
    return sw;
}

void buildSettings(Object& canvas, Object& handlers, AS_Yonetim& m, AS_Buttons& b) {
    Object& p = panel(canvas, "panelSettings", {600, 700}, "Settings");
    b.panelSettings = &p;
    Object& card = *p.child("panelSettingsCard");
    m.sp_musicon = b.sp_musicon = picture("music", kGold);
    m.sp_musicoff = b.sp_musicoff = picture("musicOff", kMuted);
    m.sp_soundon = b.sp_soundon = picture("sound", kGold);
    m.sp_soundoff = b.sp_soundoff = picture("soundOff", kMuted);
    constexpr float kRow1 = 120, kRow2 = -150;
    m.musicOnOffB = b.musicOnOffB =
        &switchButton(card, "musicOnOffB", -130, kRow1, "Music", m.sp_musicon,
                      SwitchLook::Setting::Music, call(handlers, &AS_Buttons::VButMusicOnOff));
    m.soundOnOffB = b.soundOnOffB =
        &switchButton(card, "soundOnOffB", 130, kRow1, "Sound", m.sp_soundon,
                      SwitchLook::Setting::Sound, call(handlers, &AS_Buttons::VButSoundOnOff));

    // The display switches show the runtime's presentation, which F11 and the command line
    // change too; their own object keeps the pictures up.
    DisplaySwitches& display = p.addBehaviour<DisplaySwitches>();
    // Each picture shows what the setting does: motion struck through while it is reduced, the
    // fullscreen arrows lit while the window fills the screen.
    display.motionOn = picture("motionOff", kGold);
    display.motionOff = picture("motion", kMuted);
    display.fullscreenOn = picture("fullscreen", kGold);
    display.fullscreenOff = picture("fullscreen", kMuted);
    display.reducedMotionB =
        &switchButton(card, "reducedMotionB", -130, kRow2, "Reduced motion", display.motionOff,
                      SwitchLook::Setting::ReducedMotion, [ref = p.ref()] {
                          if (ref)
                              if (auto* d = ref->behaviour<DisplaySwitches>())
                                  d->toggleReducedMotion();
                      });
    display.fullscreenB =
        &switchButton(card, "fullscreenB", 130, kRow2, "Fullscreen", display.fullscreenOff,
                      SwitchLook::Setting::Fullscreen, [ref = p.ref()] {
                          if (ref)
                              if (auto* d = ref->behaviour<DisplaySwitches>())
                                  d->toggleFullscreen();
                      });
    button(card, "settingsCloseB", {232, 282, 0}, {76, 76}, kSlot, "close", "", 0,
           call(handlers, &AS_Buttons::VButPanelSettingsClose));
}

void buildExit(Object& canvas, Object& handlers, AS_Buttons& b) {
    Object& p = confirmation(canvas, "panelExit", "Exit", "exitQuestion", "Quit the game?",
                             "Your progress is kept.");
    b.panelExit = &p;
    choices(*p.child("panelExitCard"), "exitYesB", call(handlers, &AS_Buttons::VButExitYES),
            "exitNoB", call(handlers, &AS_Buttons::VButExitNO), "exitCloseB",
            call(handlers, &AS_Buttons::VButExitNO));
}

}  // namespace

void buildMainScreen(engine::Runtime& rt, engine::Object& root) {
    Object& canvas = root.createChild("canvas");
    AS_Yonetim& manager = canvas.addBehaviour<AS_Yonetim>();
    image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, kBackground, Shape::Rect);
    buildBackdrop(canvas);
    Object& handlers = node(canvas, "asButonlar", {0, 0, 0});
    AS_Buttons& buttons = handlers.addBehaviour<AS_Buttons>();
    addMusicPlayer(rt, canvas, "musicMain");

    buildTop(canvas, manager, buttons);
    buildTitle(canvas);
    buildButtons(canvas, handlers, buttons);
    buildSettings(canvas, handlers, manager, buttons);
    buildExit(canvas, handlers, buttons);

    Object& notice = image(canvas, "asNotice", {0, -530, 0}, {520, 76}, kCard);
    notice.addBehaviour<AS_Notice>().text =
        &label(notice, "asNoticeText", {0, 0, 0}, "", 30, kWhite, {480, 50});
    notice.setActive(false);
    buildMainScreenAd(canvas, manager, notice);

    // Under the buttons' row, where the leaderboard button's answer is looked for.
    buildGamesService(canvas, {0, -492, 0});

    KeyboardPlay& keys = root.addBehaviour<KeyboardPlay>();
    keys.musicSwitch = buttons.musicOnOffB;
    keys.soundSwitch = buttons.soundOnOffB;
    keys.notice = [ref = notice.ref()](const std::string& text) {
        if (ref)
            if (auto* n = ref->behaviour<AS_Notice>()) n->show(text);
    };
    keys.help = &buildHelpOverlay(canvas, "Help", helpLines());
}

}  // namespace game
