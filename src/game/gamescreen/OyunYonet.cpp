#include "game/gamescreen/OyunYonet.h"

OyunYonet* OyunYonet::instance = nullptr;
std::vector<OyunYonet::Ref> OyunYonet::disardaBloklarList;
std::vector<OyunYonet::Ref> OyunYonet::oyundaBloklarList;
OyunYonet::Ref OyunYonet::disardaParent;
engine::Vec3 OyunYonet::disardaPos;
engine::Vec3 OyunYonet::disardaScale{1, 1, 1};
bool OyunYonet::claimanimoynatbool = false;
engine::Vec3 OyunYonet::claimAnimPos;
engine::Vec3 OyunYonet::claimAnimScale{1, 1, 1};
float OyunYonet::claimrak = 10;
std::string OyunYonet::odulturu;
OyunYonet::Ref OyunYonet::sonAcikPanel;
bool OyunYonet::sonAcikPanelAcik = false;
bool OyunYonet::odul100animoynat = false;
std::string OyunYonet::goverAnaAgain = "again";

void OyunYonet::resetStatics() {
    instance = nullptr;
    disardaBloklarList.clear();
    oyundaBloklarList.clear();
    disardaParent = Ref();
    disardaPos = {};
    disardaScale = {1, 1, 1};
    clearLadder();
    claimanimoynatbool = false;
    claimAnimPos = {};
    claimAnimScale = {1, 1, 1};
    claimrak = 10;
    odulturu.clear();
    sonAcikPanel = Ref();
    sonAcikPanelAcik = false;
    odul100animoynat = false;
    goverAnaAgain = "again";
}

void OyunYonet::show(const Ref& object, bool shown) {
    if (engine::Object* o = object.get()) o->setActive(shown);
}

bool OyunYonet::shown(const Ref& object) {
    engine::Object* o = object.get();
    return o && o->activeInHierarchy();
}
