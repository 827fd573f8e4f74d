// The claim of a milestone reward: the claim fly-in, the follow-up panel that shows which block
// values join or leave play, the clean-up of the values that left, and the tap-to-continue
// panel every claim ends on.
#include <optional>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/values/ladder.h"

namespace {

constexpr const char* kClaimx3 = "claimx3";
// "128k", the last row of its own: above it the rows follow the ladder index.
constexpr float kSonSabitSatir = 128000;

enum class Panel { Added, Eliminated, AddedAndEliminated, TapOnly };

// One row of the claim table, by ladder steps: the entering values (before, now, next), the
// leaving ones (now, next), and the clean-up limit as a value.
struct ClaimRow {
    Panel panel;
    int entering[3];
    int leaving[2];
    float limit;
};

constexpr int kNone = ladder::kNoStep;

// The rows for the highest blocks up to 128k. Steps: 2 is 0, 32 is 4, 1024 is 9, 128k is 16.
struct FixedRow {
    float uebsayi;
    ClaimRow row;
};
constexpr FixedRow kClaimTable[] = {
    {1024, {Panel::Added, {4, 5, 6}, {kNone, kNone}, 0}},
    {2048, {Panel::Added, {5, 6, 7}, {kNone, kNone}, 0}},
    {4096, {Panel::TapOnly, {kNone, kNone, kNone}, {kNone, kNone}, 0}},
    {8192, {Panel::Eliminated, {kNone, kNone, kNone}, {0, 1}, 2}},
    {16000, {Panel::Added, {6, 7, 8}, {kNone, kNone}, 2}},
    {32000, {Panel::Eliminated, {kNone, kNone, kNone}, {1, 2}, 4}},
    {64000, {Panel::AddedAndEliminated, {7, 8, 9}, {2, 3}, 8}},
    {128000, {Panel::Added, {8, 9, 10}, {kNone, kNone}, 8}},
};

// The row for a highest block, or none for a value the table does not know.
std::optional<ClaimRow> claimRow(float uebsayi) {
    for (const FixedRow& f : kClaimTable)
        if (f.uebsayi == uebsayi) return f.row;
    if (!(uebsayi > kSonSabitSatir)) return std::nullopt;
    const int d = ladder::stepOfNumber(uebsayi);
    if (d == ladder::kNoStep || d < 14) return std::nullopt;
    return ClaimRow{Panel::AddedAndEliminated,
                    {d - 8, d - 7, d - 6},
                    {d - 14, d - 13},
                    ladder::numberAt(d - 14)};
}

// No new-block sound where nothing new comes into play: at 4096 and past 128k.
bool newBlockSound(float uebsayi) {
    return uebsayi != 4096 && !(uebsayi > kSonSabitSatir);
}

void paint(const engine::ObjectRef& image, const engine::ObjectRef& label, int step) {
    OE_Butonlar::VOENewBlockColors(image, ladder::numberAt(step));
    if (engine::Object* o = label.get())
        if (engine::Text* t = o->label()) t->text = ladder::textAt(step);
}

void setLabel(const engine::ObjectRef& holder, const std::string& text) {
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = text;
}

// Shows the row's panel with its block tiles filled.
void showPanel(OyunYonet& oy, const ClaimRow& row) {
    const int* in = row.entering;
    const int* out = row.leaving;
    switch (row.panel) {
        case Panel::Added:
            paint(oy.bAdBeforeBlockI, oy.bAdBeforeBlockText, in[0]);
            paint(oy.bAdNowBlockI, oy.bAdNowBlockText, in[1]);
            paint(oy.bAdNextBlockI, oy.bAdNextBlockText, in[2]);
            OyunYonet::show(oy.panelBlockAdded, true);
            break;
        case Panel::Eliminated:
            paint(oy.bElNowBlockI, oy.bElNowBlockText, out[0]);
            paint(oy.bElNextBlockI, oy.bElNextBlockText, out[1]);
            OyunYonet::show(oy.panelBlockEliminated, true);
            break;
        case Panel::AddedAndEliminated:
            paint(oy.bAdElBeforeBlockI, oy.bAdElBeforeBlockText, in[0]);
            paint(oy.bAdElNowBlockI, oy.bAdElNowBlockText, in[1]);
            paint(oy.bAdElNextBlockI, oy.bAdElNextBlockText, in[2]);
            paint(oy.bAdElElNowBlockI, oy.bAdElElNowBlockText, out[0]);
            paint(oy.bAdElElNextBlockI, oy.bAdElElNextBlockText, out[1]);
            OyunYonet::show(oy.panelBlockAdEl, true);
            break;
        case Panel::TapOnly:
            OyunYonet::show(oy.panelTapToContinue, true);
            break;
    }
}

}  // namespace

void OE_Butonlar::VButClaim(const std::string& butclaimtur) {
    OyunYonet* oy = OyunYonet::instance;
    KoordKontrol* kk = KoordKontrol::instance;
    if (!oy || !kk) return;
    kk->setBoardTouch(false);
    OyunYonet::odulturu = butclaimtur;
    OyunYonet::show(oy->panelNewBlock, false);
    if (engine::Object* fly = oy->claimAnimGo.get()) {
        OyunYonet::claimAnimPos = fly->worldPosition();
        OyunYonet::claimAnimScale = fly->localScale;
    }
    if (OyunYonet::odulturu == kClaimx3) {
        // The fly-in waits for the ad's reward.
        OyunYonet::claimrak *= 3;
        claimx3bekliyor = true;
    } else {
        OyunYonet::claimanimoynatbool = true;
    }
    setLabel(oy->claimText, KoordKontrol::plainText(OyunYonet::claimrak));

    const float uebsayi = AS_Yonetim::uebsayi;
    const std::optional<ClaimRow> row =
        uebsayi >= ladder::kMilestoneNumber ? claimRow(uebsayi) : std::nullopt;
    if (!row) {
        // Not a highest block the table knows (no milestone opens below the first): the claim still
        // ends on the tap-to-continue panel, so the board is never left untouchable.
        VOeButonlarPasif();
        OyunYonet::show(oy->panelTapToContinue, true);
        return;
    }
    VOeButonlarPasif();
    if (newBlockSound(uebsayi)) game::playEffect(kk->aSource, kk->newBlockSes, 0.4f);
    showPanel(*oy, *row);
    KoordKontrol::yokedileceksayi = row->limit;
    kk->VCokluPatlat();
}

void OE_Butonlar::VClaimx3Odulsuz() {
    if (!claimx3bekliyor) return;
    claimx3bekliyor = false;
    // A failed or cut-short ad must not cost the milestone: the plain reward flies in.
    OyunYonet::claimrak /= 3;
    if (OyunYonet* oy = OyunYonet::instance)
        setLabel(oy->claimText, KoordKontrol::plainText(OyunYonet::claimrak));
    OyunYonet::claimanimoynatbool = true;
}

void OE_Butonlar::VButPanelTapToContAc() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return;
    if (KoordKontrol* kk = KoordKontrol::instance) kk->setBoardTouch(false);
    OyunYonet::show(oy->panelBlockAdded, false);
    OyunYonet::show(oy->panelBlockEliminated, false);
    OyunYonet::show(oy->panelBlockAdEl, false);
    OyunYonet::show(oy->panelTapToContinue, true);
}
