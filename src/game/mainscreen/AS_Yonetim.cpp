#include "game/mainscreen/AS_Yonetim.h"

#include "game/persistence/keys.h"

// A first run's values, taken from the key table so the two cannot drift apart.
float AS_Yonetim::puanrak = keys::kpuanrak.fallback;
float AS_Yonetim::rekorrak = keys::rekorrak.fallback;
float AS_Yonetim::elmasrak = keys::elmasrak.fallback;
float AS_Yonetim::uebsayi = keys::kuebsayi.fallback;
int32_t AS_Yonetim::goversayi = keys::goversayi.fallback;
int32_t AS_Yonetim::shownextblock = keys::shownextblock.fallback;
int32_t AS_Yonetim::bloksayiBas = keys::bloksayibas.fallback;
int32_t AS_Yonetim::bloksayiSon = keys::bloksayison.fallback;
int32_t AS_Yonetim::musicOnOff = keys::musiconoff.fallback;
int32_t AS_Yonetim::soundOnOff = keys::soundonoff.fallback;
bool AS_Yonetim::muzikdurdubool = false;

void AS_Yonetim::resetStatics() {
    puanrak = keys::kpuanrak.fallback;
    rekorrak = keys::rekorrak.fallback;
    elmasrak = keys::elmasrak.fallback;
    uebsayi = keys::kuebsayi.fallback;
    goversayi = keys::goversayi.fallback;
    shownextblock = keys::shownextblock.fallback;
    bloksayiBas = keys::bloksayibas.fallback;
    bloksayiSon = keys::bloksayison.fallback;
    musicOnOff = keys::musiconoff.fallback;
    soundOnOff = keys::soundonoff.fallback;
    muzikdurdubool = false;
}
