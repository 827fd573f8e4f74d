// The game screen "Oyun_Ekrani": the canvas carrying the manager, the background, and the
// screen's pieces in draw order.
#include "game/scenes/game_screen.h"

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/games_view.h"
#include "game/scenes/music_player.h"
#include "game/scenes/scene_kit.h"

namespace game {

void buildGameScreen(engine::Runtime& rt, engine::Object& root) {
    engine::Object& canvas = root.createChild("canvas");
    OyunYonet& manager = canvas.addBehaviour<OyunYonet>();
    // The buttons' handlers, before any button that calls them.
    OE_Butonlar& handlers = canvas.createChild("oeButonlar").addBehaviour<OE_Butonlar>();
    scene_kit::image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, scene_kit::kBackground,
                     engine::Shape::Rect);

    // The play area comes before the top and bottom parts, so their buttons stay on top of the
    // board's wide touch; the board area builder fills it.
    engine::Object& area = canvas.createChild("oyunalani");
    area.localPosition = {0, 70, 0};
    KoordKontrol& board = area.addBehaviour<KoordKontrol>();

    buildGameScreenHud(rt, canvas, manager, board, handlers);
    buildBoardArea(rt, canvas, manager, board);
    buildGameScreenOverlays(rt, canvas, manager, board, handlers);
    buildGameScreenAds(canvas, manager, handlers);
    addMusicPlayer(rt, canvas, "musicGame");
    // Over everything, the board included: the sign-in error under the top bar, the leaderboard.
    buildGamesService(canvas, {0, 470, 0});
}

}  // namespace game
