#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/scenes/game_screen.h"

namespace game {

void buildGameScreenHud(engine::Runtime&, engine::Object&, OyunYonet&, KoordKontrol&) {}

void buildGameScreenOverlays(engine::Runtime&, engine::Object&, OyunYonet&, KoordKontrol&) {}

}  // namespace game
