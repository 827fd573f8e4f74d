// Score, combo and praise: the scoring step every merge runs, the "+" pop-up, the combo count
// with its "Combo x" text, the praise word, and the frame lines that end each of them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/float_chars.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/values/number_display.h"

namespace {

// The scene clips the code restarts when it re-places a pop-up that may still be showing.
constexpr const char* kAlpuanClip = "alpuan";
constexpr const char* kComboClip = "combo";
constexpr const char* kCongratsClip = "congrats";
// How far from the middle the combo text may stand and still fit on the screen.
constexpr float kComboMaxX = 190;

void setLabel(const engine::ObjectRef& holder, const std::string& text) {
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = text;
}

// Restarts a holder's clip: showing an object that is already shown does not rewind it.
void restart(const engine::ObjectRef& holder, const char* clip) {
    if (engine::Object* o = holder.get())
        if (engine::Animator* a = o->animator()) a->play(clip);
}

}  // namespace

int32_t KoordKontrol::wholeScore(float deger) {
    if (std::isnan(deger)) return 0;
    // rint rounds to nearest with ties to even under the default rounding mode.
    double whole = std::rint(static_cast<double>(deger));
    if (whole >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

std::string KoordKontrol::plainText(float deger) {
    // Whole values as plain digits, as a score reads; anything else in its shortest exact form.
    if (std::isfinite(deger) && deger == std::floor(deger) && std::fabs(deger) < 1e18f)
        return std::to_string(static_cast<long long>(deger));
    char buf[32];
    return std::string(buf, engine::floatChars(buf, buf + sizeof buf, deger));
}

void KoordKontrol::VPuanEkle(Ref merged) {
    AS_Yonetim::puanrak += static_cast<float>(wholeScore(donusBlokSayi));
    if (AS_Yonetim::rekorrak < AS_Yonetim::puanrak) AS_Yonetim::rekorrak = AS_Yonetim::puanrak;
    if (OyunYonet* oy = OyunYonet::instance) {
        setLabel(oy->puantext, numberDisplay(AS_Yonetim::puanrak));
        setLabel(oy->rekortext, numberDisplay(AS_Yonetim::rekorrak));
    }

    alPuanSayi += donusBlokSayi;
    if (engine::Object* holder = alpuanAnimText.get())
        if (engine::Text* t = holder->label()) t->text = "+" + plainText(alPuanSayi);
    alpposbelirlebool = false;
    VAlpPosBelirle();

    comboSayi += 1;
    if (comboSayi >= 3)
        if (engine::Object* cer = comboXAnimCer.get(); cer && merged) {
            cer->localPosition = merged->localPosition + engine::Vec3{0, -100, 0};
            // Over an outer column the text would run off the screen's edge.
            cer->localPosition.x = std::clamp(cer->localPosition.x, -kComboMaxX, kComboMaxX);
        }
    // Each pop-up shows one merge's value.
    alPuanSayi = 0;
}

void KoordKontrol::VAlpPosBelirle() {
    if (alpposbelirlebool) return;
    engine::Object* cer = alpuanAnimCer.get();
    engine::Object* holder = alpuanAnimText.get();
    if (!cer || !holder) return;
    // Under the block the player threw, wherever the merge itself happened.
    if (yeniBlok) cer->localPosition = yeniBlok->localPosition + engine::Vec3{0, -100, 0};
    holder->localPosition = {0, 0, 0};
    if (engine::Text* t = holder->label()) t->color.a = 210.0f / 255.0f;
    alpposbelirlebool = true;
    alpuanaktifbool = true;
    cer->setActive(true);
    restart(alpuanAnimText, kAlpuanClip);
}

void KoordKontrol::VCombosayiKontrol() {
    if (comboSayi < 3) return;
    comboMetin = "Combo x" + std::to_string(static_cast<int>(comboSayi));
    engine::Object* anim = comboXAnim.get();
    if (!anim) return;
    engine::Object* tmp = anim->child("combo_TMP");
    if (tmp && tmp->text()) tmp->text()->text = comboMetin;
    anim->localPosition = {0, 0, 0};
    if (tmp) tmp->localPosition = {0, 0, 0};
    comaktifbool = true;
    if (engine::Object* cer = comboXAnimCer.get()) cer->setActive(true);
    restart(comboXAnim, kComboClip);
}

void KoordKontrol::VCongratsKontrol() {
    if (comboSayi > 2 && comboSayi < 5) {
        cong3indis = rt().random().range(0, 8);
        congrat3words = {"Well Done!", "Great!",      "Neat!", "Gifted!",
                         "Exciting!",  "Impressive!", "Wow!",  "Superb!"};
        setLabel(congratsAnim, congrat3words[static_cast<size_t>(cong3indis)]);
    } else if (comboSayi >= 5) {
        congHindis = rt().random().range(0, 3);
        congratHwords = {"Wonderful!", "Awesome!", "Amazing!"};
        setLabel(congratsAnim, congratHwords[static_cast<size_t>(congHindis)]);
    }
}

void KoordKontrol::VPuanSatirlari() {
    // The scene's clips move the text holders down; the code only watches where they are.
    if (alpuanaktifbool) {
        engine::Object* holder = alpuanAnimText.get();
        if (!holder) {
            alpuanaktifbool = false;
        } else if (holder->localPosition.y < -65) {
            alPuanSayi = 0;
            if (engine::Object* cer = alpuanAnimCer.get()) cer->setActive(false);
            alpuanaktifbool = false;
        }
    }
    if (comaktifbool) {
        engine::Object* anim = comboXAnim.get();
        if (!anim) {
            comaktifbool = false;
        } else if (anim->localPosition.y < -95) {
            if (engine::Object* cer = comboXAnimCer.get()) cer->setActive(false);
            comaktifbool = false;
            congratsbool = true;
            if (engine::Object* c = congratsAnim.get()) c->setActive(true);
            restart(congratsAnim, kCongratsClip);
            game::playEffect(aSource, congratsSes, 0.3f);
            if (OyunYonet* oy = OyunYonet::instance)
                if (engine::Object* p = oy->congratParts.get(); p && p->particles())
                    p->particles()->play();
        }
    }
    if (congratsbool) {
        engine::Object* c = congratsAnim.get();
        if (!c || !c->animator() || !c->animator()->isPlaying()) {
            if (c) c->setActive(false);
            congratsbool = false;
        }
    }
}
