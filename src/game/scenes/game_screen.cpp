// The game screen "Oyun_Ekrani": the canvas carrying the manager, the background, and the
// screen's pieces in draw order.
#include "game/scenes/game_screen.h"

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/desktop/KeyboardPlay.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/rewards/GPlayGames.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/games_view.h"
#include "game/scenes/help_overlay.h"
#include "game/scenes/music_player.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using scene_kit::kGem;
using scene_kit::kGold;
using scene_kit::kGreen;
using scene_kit::kRed;
using scene_kit::kWhite;

// What the keys and every button of the screen do.
std::vector<HelpLine> helpLines() {
    std::vector<HelpLine> lines = {
        {nullptr, nullptr, {}, nullptr, "PLAY"},
        {"Drag", nullptr, {}, nullptr, "Aim, let go to throw"},
        {"\u2190 \u2192  A D", nullptr, {}, nullptr, "Move the aim one column"},
        {"1 \u2013 5", nullptr, {}, nullptr, "Aim at that column"},
        {"Space \u21b5 \u2191", nullptr, {}, nullptr, "Throw"},
        {"P", nullptr, {}, nullptr, "Pause; again to resume"},
        {"M   S", nullptr, {}, nullptr, "Music, sound on or off"},
    };
    for (const HelpLine& l : commonHelpKeys("Pause (it stays open)")) lines.push_back(l);
    const std::vector<HelpLine> buttons = {
        {nullptr, nullptr, {}, nullptr, "BUTTONS"},
        {nullptr, "eye", kWhite, "NEXT", "The block after this one"},
        {nullptr, "gem", kGem, "80", "NEXT for 80 diamonds"},
        {nullptr, "play", kGreen, "Free", "NEXT for watching an ad"},
        {nullptr, "play", kGreen, "+100", "100 diamonds for an ad"},
        {nullptr, "hammer", kRed, "150", "Smash a block: 150 diamonds"},
        {nullptr, "pause", kWhite, nullptr, "Pause, restart, home, sound"},
        {nullptr, "stats", kWhite, nullptr, "Leaderboard"},
        {nullptr, "crown", kGold, nullptr, "Best score; the top block"},
        {nullptr, nullptr, {}, nullptr, "Left in the lowest row: game over"},
    };
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    return lines;
}

}  // namespace

void buildGameScreen(engine::Runtime& rt, engine::Object& root) {
    engine::Object& canvas = root.createChild("canvas");
    OyunYonet& manager = canvas.addBehaviour<OyunYonet>();
    // The buttons' handlers, before any button that calls them.
    OE_Butonlar& handlers = canvas.createChild("oeButonlar").addBehaviour<OE_Butonlar>();
    scene_kit::image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, scene_kit::kBackground,
                     engine::Shape::Rect);
    // The tray's bar under the board, below the play area so the launch spot and the preview's
    // frame (the play area's) lie on it.
    scene_kit::image(canvas, "altBar", {0, -504, 0}, {696, 260}, scene_kit::kBar);

    // The play area comes before the top and bottom parts, so their buttons stay on top of the
    // board's wide touch; the board area builder fills it.
    engine::Object& area = canvas.createChild("oyunalani");
    area.localPosition = {0, 70, 0};
    KoordKontrol& board = area.addBehaviour<KoordKontrol>();
    board.reportBest = &GPlayGames::ReportScore;

    buildGameScreenHud(rt, canvas, manager, board, handlers);
    buildBoardArea(rt, canvas, manager, board);
    buildGameScreenOverlays(rt, canvas, manager, board, handlers);
    buildGameScreenAds(canvas, manager, handlers);
    addMusicPlayer(rt, canvas, "musicGame");
    // Over everything, the board included: the sign-in error under the top bar, the leaderboard.
    buildGamesService(canvas, {0, 470, 0});

    KeyboardPlay& keys = root.addBehaviour<KeyboardPlay>();
    keys.aimTargets = {&area};
    keys.pauseButton = manager.pauseB;
    keys.resumeButton = canvas.find("pauseResumeB");
    keys.musicSwitch = handlers.musicOnOffB;
    keys.soundSwitch = handlers.soundOnOffB;
    keys.notice = [](const std::string& text) {
        if (OyunYonet* m = OyunYonet::instance) m->VKisaMesaj(text);
    };
    keys.help = &buildHelpOverlay(canvas, "How to play", helpLines());
}

}  // namespace game
