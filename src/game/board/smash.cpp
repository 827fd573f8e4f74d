#include "game/board/KoordKontrol.h"

// Being written: the smash tool and the clean-up.
void KoordKontrol::VPatlatBlockButton() {}
void KoordKontrol::VPatlatBlock(Ref) {}
void KoordKontrol::VCollidersKapat() {}
void KoordKontrol::VCokluPatlat() {}
void KoordKontrol::VPatKucult() {}
void KoordKontrol::VPatYukariCek() {}
void KoordKontrol::VCokluYoket(Ref) {}
