/*
 * Turns a column press into a throw request by raising a static flag that htpYonetim polls in its
 * update.
 */
#include "game/tutorial/sutunadokun.h"

#include "engine/object.h"
#include "game/tutorial/htpYonetim.h"

void sutunadokun::VBasildi() {
    VDokunmaKurali(object().name());
}

void sutunadokun::VDokunmaKurali(const std::string& sutunAdi) {
    using M = htpYonetim;
    const bool sutun2 = sutunAdi == htp::kColumn2Name, sutun3 = sutunAdi == htp::kColumn3Name;
    if (sutun3 && !M::yapildi1bool) M::firlat1bool = true;
    if (sutun2 && M::yapildi1bool && !M::yapildi2bool && !M::yapildi3bool) M::firlat2bool = true;
    // Rules two and three split on yapildi2bool, so one press on column 2 cannot ask for both
    // throws.
    if (sutun2 && M::yapildi2bool && !M::yapildi3bool) M::firlat3bool = true;
    if (sutun3 && M::yapildi1bool && M::yapildi2bool && M::yapildi3bool && !M::yapildi4bool)
        M::firlat4bool = true;
}
