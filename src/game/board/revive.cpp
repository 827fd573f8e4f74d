#include "game/board/KoordKontrol.h"

// Being written: the revive's blink-and-remove.
void KoordKontrol::VBlokYanSon() {}
void KoordKontrol::VRevive3blok() {}
