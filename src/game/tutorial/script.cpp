// The tutorial's script: four guided throws, their fixed merges and praise, then the final
// question. Each stage is a flag polled every frame; a stage that ends raises the next one's
// flag, which the same frame's later stages see at once.
#include <string>

#include "engine/runtime.h"
#include "game/tutorial/htpYonetim.h"

namespace {

using htp::Colour8;

// A merge's result: the thrown block shows the new number in its colour.
void dress(const engine::ObjectRef& block, const char* label, Colour8 colour) {
    engine::Object* b = block.get();
    if (!b) return;
    if (engine::Text* t = b->label()) t->text = label;
    if (b->image()) b->image()->color = htp::paint(colour);
}

void destroy(const engine::ObjectRef& block) {
    if (engine::Object* b = block.get()) b->destroy();
}

void show(const engine::ObjectRef& ref, bool shown) {
    if (engine::Object* o = ref.get()) o->setActive(shown);
}

}  // namespace

void htpYonetim::VFirlatHtp() {
    const float dt = rt().time().deltaTime();
    VAdim1(dt);
    VAdim2(dt);
    VAdim3(dt);
    VAdim4(dt);
    VFinalSoru();
}

// Column 3, under the 2 at the top: 2 and 2 make 4.
void htpYonetim::VAdim1(float dt) {
    if (firlat1bool) {
        VKilitle(parmakkapat1bool);
        if (VTirman(dt, htp::kColumn3X, htp::kSecondRowY - htp::kLandingGap, htp::kSecondRowY)) {
            firlat1bool = false;
            cek1bool = true;
        }
    }
    if (cek1bool && VDus(dt)) {
        dress(blokumuz, "4", htp::kBlock4);
        cek1bool = false;
        yerles1bool = true;
    }
    if (yerles1bool && VYuksel(dt)) {
        yerles1bool = false;
        sagBlok = blokumuz;  // the right-hand neighbour of step 2
        VBlokOlustur(blokumuz);
        VSutunRengi(sutun3, htp::kColumnNormal);
        blok1bittibool = true;
    }
    // The pop-up runs with the words it has in the scene.
    if (blok1bittibool && VTebrik()) {
        VSutunRengi(sutun2, htp::highlight(htp::kBlock4));
        VParmakGoster(htp::kFingerAtColumn2);
        yapildi1bool = true;
        VAcKilit();
        blok1bittibool = false;
    }
}

// Column 2, beside the 4: 4 and 4 make 8, then the 8 on the left joins and makes 16.
void htpYonetim::VAdim2(float dt) {
    if (firlat2bool) {
        VKilitle(parmakkapat2bool);
        if (VTirman(dt, htp::kColumn2X, htp::kTopRowY - htp::kLandingGap, htp::kTopRowY)) {
            firlat2bool = false;
            cek2bool = true;
        }
    }
    if (cek2bool) {
        engine::Object* sag = sagBlok.get();
        if (sag && sag->localPosition.x > htp::kColumn2X) {
            sag->localPosition.x -= htp::kSlideSpeed * dt;
        } else {
            destroy(sagBlok);
            VSutunRengi(sutun2, htp::kColumnNormal);
            dress(blokumuz, "8", htp::kBlock8);
            solBlok = blok8;
            cek2bool = false;
            cek22bool = true;
        }
    }
    if (cek22bool) {
        engine::Object* sol = solBlok.get();
        if (sol && sol->localPosition.x < htp::kColumn2X) {
            sol->localPosition.x += htp::kSlideSpeed * dt;
        } else {
            destroy(solBlok);
            dress(blokumuz, "16", htp::kBlock16);
            ustBlok = blokumuz;  // the upper block of step 3
            VBlokOlustur(blokumuz);
            VTebrikBuyut();
            cek22bool = false;
            blok2bittibool = true;
        }
    }
    if (blok2bittibool) {
        VTebrikYazisi(htp::kPraise2);
        if (VTebrik()) {
            VSutunRengi(sutun2, htp::highlight(htp::kBlock16));
            VParmakGoster(htp::kFingerAtColumn2);
            yapildi2bool = true;
            VAcKilit();
            blok2bittibool = false;
        }
    }
}

// Column 2 again, under the 16: 16 and 16 make 32.
void htpYonetim::VAdim3(float dt) {
    if (firlat3bool) {
        VKilitle(parmakkapat3bool);
        if (VTirman(dt, htp::kColumn2X, htp::kSecondRowY - htp::kLandingGap, htp::kSecondRowY)) {
            VSutunRengi(sutun2, htp::kColumnNormal);
            firlat3bool = false;
            cek3bool = true;
        }
    }
    if (cek3bool && VDus(dt)) {
        dress(blokumuz, "32", htp::kBlock32);
        cek3bool = false;
        yerles3bool = true;
    }
    if (yerles3bool && VYuksel(dt)) {
        yerles3bool = false;
        blok3bittibool = true;
        VBlokOlustur(blokumuz);
        VTebrikBuyut();
        VTebrikYazisi(htp::kPraise3);
    }
    if (blok3bittibool && VTebrik()) {
        VSutunRengi(sutun3, htp::highlight(htp::kBlock32));
        VParmakGoster(htp::kFingerAtColumn3);
        yapildi3bool = true;
        VAcKilit();
        blok3bittibool = false;
        VKomsulariBul();
    }
}

// The neighbours of step 4 are found where they stand: the 32 just made on the left and the 32
// that stood on the right from the start.
void htpYonetim::VKomsulariBul() {
    tumObjelerImg.clear();
    engine::Object* area = oyunalanih.get();
    if (!area || !rt().root()) return;
    engine::forEachInTree(*rt().root(), [&](engine::Object& o) {
        if (o.image() && o.parent() == area && o.activeInHierarchy()) tumObjelerImg.push_back(&o);
    });
    for (const Ref& r : tumObjelerImg) {
        const engine::Vec3& p = r->localPosition;
        if (p.x == htp::kColumn2X && p.y == htp::kTopRowY) solBlok = r;
        if (p.x == htp::kColumn4X && p.y == htp::kTopRowY) sagBlok = r;
    }
}

// Column 3, between the two 32s: three 32s make 128.
void htpYonetim::VAdim4(float dt) {
    if (firlat4bool) {
        VKilitle(parmakkapat4bool);
        if (VTirman(dt, htp::kColumn3X, htp::kTopRowY - htp::kLandingGap, htp::kTopRowY)) {
            VSutunRengi(sutun3, htp::kColumnNormal);
            firlat4bool = false;
            cek4bool = true;
        }
    }
    if (cek4bool) {
        engine::Object* sol = solBlok.get();
        if (sol && sol->localPosition.x < htp::kColumn3X) {
            sol->localPosition.x += htp::kSlideSpeed * dt;
            if (engine::Object* sag = sagBlok.get()) sag->localPosition.x -= htp::kSlideSpeed * dt;
        } else {
            destroy(solBlok);
            destroy(sagBlok);
            dress(blokumuz, "128", htp::kBlock128);
            VBlokOlustur(blokumuz);
            VTebrikBuyut();
            cek4bool = false;
            blok4bittibool = true;
        }
    }
    if (blok4bittibool) {
        VTebrikYazisi(htp::kPraise4);
        if (VTebrik()) {
            yapildi4bool = true;
            VSutunlarTouch(true);  // no finger this time: the question comes next
            blok4bittibool = false;
        }
    }
}

void htpYonetim::VFinalSoru() {
    if (!yapildi4bool || finalsorugosterbool) return;
    show(skipB, false);
    show(finalSoruText, true);
    show(replayB, true);
    show(okB, true);
    finalsorugosterbool = true;
}
