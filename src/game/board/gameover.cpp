#include "game/board/KoordKontrol.h"

// Being written: the end-of-chain check, game over, bottom line and milestones.
void KoordKontrol::VGameOverKontrol() { VColliderPanelEnableKontrol(); }
void KoordKontrol::VGameOverGoster() {}
void KoordKontrol::VAltCizgiRengi() {}
void KoordKontrol::VPanellerKontrol() {}
void KoordKontrol::VGoverSayiAyarla() {}
void KoordKontrol::VColliderPanelEnableKontrol() { setBoardTouch(true); }
void KoordKontrol::VButonlarPasif() {}
void KoordKontrol::VButonlarAktif() {}
