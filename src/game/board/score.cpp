#include "game/board/KoordKontrol.h"

// Being written: the scoring step, pop-up, combo and praise.
void KoordKontrol::VPuanEkle(Ref) {}
void KoordKontrol::VAlpPosBelirle() {}
void KoordKontrol::VCombosayiKontrol() {}
void KoordKontrol::VCongratsKontrol() {}
void KoordKontrol::VPuanSatirlari() {}
