#pragma once
#include <string>

namespace engine {
class Runtime;
class Object;
}  // namespace engine
class OyunYonet;
class KoordKontrol;
class OE_Butonlar;

namespace game {

// The game screen "Oyun_Ekrani": the canvas with the top and bottom parts, the play area with
// the board, the waiting blocks, and the pop-ups and panels over them.
void buildGameScreen(engine::Runtime& rt, engine::Object& root);

// The screen's pieces, in draw order. Each fills the references of the manager, the board
// controller and the button handlers it creates objects for.
void buildGameScreenHud(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                        KoordKontrol& board,
                        OE_Butonlar& handlers);  // top and bottom parts: labels, buttons
void buildBoardArea(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                    KoordKontrol& board);  // play area, columns, blocks, launch spot
void buildGameScreenOverlays(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                             KoordKontrol& board,
                             OE_Butonlar& handlers);  // pop-ups, combo, praise, panels

// The panels, in draw order, each over the ones before.
// The milestone panel, its three follow-ups, the tap-to-continue panel and the claim fly-in.
void buildMilestonePanels(engine::Object& canvas, OyunYonet& manager, OE_Butonlar& handlers);
// The game-over panel with its revive offer.
void buildGameOverPanel(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                        KoordKontrol& board, OE_Butonlar& handlers);
// The pause panel, the two restart confirmations, the no-diamonds panel and the short message.
void buildPausePanels(engine::Object& canvas, OyunYonet& manager, OE_Butonlar& handlers);

}  // namespace game
