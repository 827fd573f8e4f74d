#pragma once

namespace engine {
class Runtime;
class Object;
}  // namespace engine
class OyunYonet;
class KoordKontrol;

namespace game {

// The game screen "Oyun_Ekrani": the canvas with the top and bottom parts, the play area with
// the board, the waiting blocks, and the pop-ups and panels over them.
void buildGameScreen(engine::Runtime& rt, engine::Object& root);

// The screen's pieces, in draw order. Each fills the references of the manager and the board
// controller it creates objects for.
void buildGameScreenHud(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                        KoordKontrol& board);  // top and bottom parts: labels, buttons
void buildBoardArea(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                    KoordKontrol& board);  // play area, columns, blocks, launch spot
void buildGameScreenOverlays(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                             KoordKontrol& board);  // pop-ups, combo, praise, panels

}  // namespace game
