// Aiming and throwing: the column under the finger, the landing preview, the column highlight,
// and the flight of the thrown block into its cell.
#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/values/ladder.h"

namespace {

constexpr float kFlightSpeed = 3900;  // canvas units a second
constexpr float kTapSoundGap = 0.13f;
constexpr float kHighlightAlpha = 70.0f / 255.0f;
constexpr engine::Color kNeutralGrey{28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1};

void setAlpha(engine::Object* o, float a) {
    if (o && o->image()) o->image()->color.a = a;
}

void paint(const engine::ObjectRef& ref, const engine::Color& c) {
    if (engine::Object* o = ref.get(); o && o->image()) o->image()->color = c;
}

engine::Color withAlpha(const engine::Object* from, float a) {
    engine::Color c = from && from->image() ? from->image()->color : engine::Color{};
    c.a = a;
    return c;
}

}  // namespace

float KoordKontrol::VTikKoordX(float bolgeX) {
    float w = rt().input().screenWidth();
    scWidth = w;
    for (int i = 0; i < board::kColumns; ++i) {
        float left = w * board::kBandMargin + w * board::kBandWidth * static_cast<float>(i);
        float right = w * board::kBandMargin + w * board::kBandWidth * static_cast<float>(i + 1);
        if (left < bolgeX && bolgeX < right) {
            sutunX = i;
            bakyerX = board::columnX(i);
            return bakyerX;
        }
    }
    return bakyerX;
}

void KoordKontrol::VYerBak() {
    VTikKoordX(rt().input().pointer().x);
    upSutunI = downSutunI;
    if (OyunYonet* m = OyunYonet::instance;
        m && sutunX >= 0 && static_cast<size_t>(sutunX) < m->sutunlarI.size())
        downSutunI = m->sutunlarI[sutunX];

    for (const Ref& r : OyunYonet::oyundaBloklarList)
        if (engine::Object* b = r.get(); b && b->localPosition.x == bakyerX)
            bakbloklarList.push_back(r);
    bakyerY = board::kTopRowY;
    for (const Ref& r : bakbloklarList)
        if (engine::Object* b = r.get(); b && bakyerY > b->localPosition.y)
            bakyerY = b->localPosition.y;
    if (!bakbloklarList.empty()) bakyerY -= board::kCell;
    bakbloklarList.clear();

    // A column already holding a block in the lowest row has no room; the preview still shows
    // one row under it.
    koyulabilirbool = bakyerY > board::kFullColumnY;
    if (bakyerY > -620.0f) {
        VYerdeGoster();
        ilktik = true;
        mouX1 = mouX2;
    }
}

void KoordKontrol::VYerdeGoster() {
    engine::Object* b = yeniBlok.get();
    if (!b) return;
    if (OyunYonet* m = OyunYonet::instance; m && m->oyunalani) b->setParent(m->oyunalani.get());
    b->localPosition = {bakyerX, bakyerY, 0};
}

void KoordKontrol::VSutunAlphaAcKapat(bool ackapa) {
    if (ackapa) {
        if (engine::Object* d = downSutunI.get(); d && d->image())
            d->image()->color = withAlpha(yeniBlok.get(), kHighlightAlpha);
        if (upSutunI && upSutunI != downSutunI) paint(upSutunI, kNeutralGrey);
        return;
    }
    if (OyunYonet* m = OyunYonet::instance)
        for (const Ref& s : m->sutunlarI) paint(s, kNeutralGrey);
}

void KoordKontrol::onPress(engine::Vec2 screen) {
    // Nothing to throw before the queue has drawn the first block.
    if (!blokumuz || !OyunYonet::instance) return;
    Ref aimed = VHavuzBasi();
    if (!aimed) return;

    setBoardTouch(false);
    basilibool = true;
    koyulabilirbool = true;
    firlatbool = false;
    yerbaknext = rt().time().time() + kAimShowDelay;

    // The aimed block stays in the pool until the release throws it.
    yeniBlok = aimed;
    engine::Object* b = aimed.get();
    if (b->image()) b->image()->color = y_blokColor;
    b->tag = ladder::tagAt(y_blokSayiindis, &rt().log());
    block_parts::setLabel(*b, ladder::textAt(y_blokSayiindis, &rt().log()));
    if (engine::Object* canvas = OyunYonet::instance->canvasimiz.get()) b->setParent(canvas);
    setAlpha(b, 0.5f);

    ilktik = false;
    mouX1 = VTikKoordX(screen.x);
    mouX2 = 0;
    const auto& columns = OyunYonet::instance->sutunlarI;
    downSutunI = static_cast<size_t>(sutunX) < columns.size() ? columns[sutunX] : Ref();
    upSutunI = Ref();
    b->setActive(false);
    VSutunAlphaAcKapat(false);
    VYerBak();
}

void KoordKontrol::onDrag(engine::Vec2 screen) {
    if (!basilibool || !yeniBlok) return;
    if (rt().time().time() > yerbaknext) {
        yeniBlok->setActive(true);
        VSutunAlphaAcKapat(true);
    }
    mouX2 = VTikKoordX(screen.x);
    if (!ilktik || mouX2 != mouX1) VYerBak();
}

void KoordKontrol::onRelease(engine::Vec2) {
    if (!basilibool) return;
    basilibool = false;
    engine::Object* b = yeniBlok.get();
    if (!b) return;
    donusEBBlokSayi = 0;
    b->setActive(true);
    VSutunAlphaAcKapat(true);

    if (!koyulabilirbool) {
        // No room: the aimed block goes back where the press found it, still first in the pool.
        // No turn follows to hand the board back, so the touch comes back here (unless the game
        // is over or a panel owns the screen) and the player may aim again.
        VPark(yeniBlok);
        VSutunAlphaAcKapat(false);
        VColliderPanelEnableKontrol();
        return;
    }

    VDisariAl(blokumuz);
    if (!araBloklarList.empty()) araBloklarList.erase(araBloklarList.begin());
    setAlpha(b, 1);
    yp = board::kLaunchY;
    // The preview normally put it in the play area already; a throw must fly there in any case.
    if (OyunYonet* m = OyunYonet::instance; m && m->oyunalani) b->setParent(m->oyunalani.get());
    b->localPosition = {bakyerX, board::kLaunchY, 0};
    OyunYonet::oyundaBloklarList.push_back(yeniBlok);
    auto& pool = OyunYonet::disardaBloklarList;
    if (auto it = std::find(pool.begin(), pool.end(), yeniBlok); it != pool.end()) pool.erase(it);
    tiksesnext = rt().time().time() + kTapSoundGap;
    firlatbool = true;
}

void KoordKontrol::onCancel(engine::Vec2) {
    if (!basilibool) return;
    basilibool = false;
    // The press was taken away (the window lost focus, the app went to the background): as on a
    // release over a full column, the aimed block goes back and nothing is thrown.
    donusEBBlokSayi = 0;
    if (engine::Object* b = yeniBlok.get()) b->setActive(true);
    VPark(yeniBlok);
    VSutunAlphaAcKapat(false);
    VColliderPanelEnableKontrol();
}

void KoordKontrol::VFirlat() {
    if (!firlatbool) return;
    engine::Object* b = yeniBlok.get();
    if (!b) {
        firlatbool = false;
        return;
    }
    if (b->localPosition.y < bakyerY - 60.0f) {
        yp += kFlightSpeed * rt().time().deltaTime();
        b->localPosition = {bakyerX, yp, 0};
        // The highlight fades as the block rises.
        float y = b->localPosition.y;
        float alpha = std::floor((496.0f - y) / 10.0f - 10.0f) / 255.0f;
        if (engine::Object* d = downSutunI.get(); d && d->image())
            d->image()->color = withAlpha(b, std::clamp(alpha, 0.0f, 1.0f));
        if (upSutunI && upSutunI != downSutunI) paint(upSutunI, kNeutralGrey);
        return;
    }

    game::playEffect(aSource, tikses, 0.6f);
    b->localPosition = {bakyerX, bakyerY, 0};
    block_parts::burst(*b);
    VSutunAlphaAcKapat(false);
    firlatbool = false;
    alPuanSayi = 0;
    comboSayi = 0;
    yenibolusturanim = true;
    VFirlatKontrol(yeniBlok);
}
