// The panels over the others: the pause panel with the music and sound switches, the restart
// confirmation it opens, the game-over panel's confirmation, the no-diamonds panel, and the
// short message over everything.
#include "engine/runtime.h"
#include "game/gamescreen/KisaMesaj.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/SwitchLook.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/game_screen_kit.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Object;
using engine::Shape;
using namespace scene_kit;

Object& card(Object& panel) {
    return *panel.child(panel.name() + "Card");
}

// A switch of the pause panel: its picture is the icon the handlers set.
Object& switchButton(Object& c, OE_Butonlar& h, const std::string& name, float x, const char* icon,
                     const std::string& caption, SwitchLook::Setting setting,
                     void (OE_Butonlar::*onClick)()) {
    constexpr float kY = -240;
    Object& b = button(c, name, {x, kY, 0}, {104, 104}, kSlot, icon, "", 0, onHandlers(h, onClick));
    b.image()->shape = Shape::Circle;
    label(c, name + "Caption", {x, kY - 74, 0}, caption, 28, kWhite, {180, 36});
    SwitchLook& look = b.addBehaviour<SwitchLook>();
    look.setting = setting;
    look.symbol = b.child(name + "Icon");
    look.plate = &b;
    look.state = &label(c, name + "State", {x, kY - 106, 0}, "", 26, kMuted, {120, 32});
    return b;
}

void buildPause(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelPause", {600, 780}, "Paused");
    m.panelPause = &p;
    Object& c = card(p);
    button(c, "pauseResumeB", {0, 170, 0}, {440, 112}, kGreen, "play", "Resume", 42,
           onHandlers(h, &OE_Butonlar::VButPanelPauseClose))
        .button()
        ->mainAction = true;
    button(c, "pauseAgainB", {0, 32, 0}, {440, 100}, kViolet, "replay", "Restart", 38,
           onHandlers(h, &OE_Butonlar::VButPauseAgain));
    button(c, "pauseHomeB", {0, -96, 0}, {440, 100}, kSlot, "home", "Home", 38,
           onHandlers(h, &OE_Butonlar::VButAnaSayfa));

    // The switches look as the settings panel's do: a round plate with the picture the code sets,
    // the name and the state in words under it.
    image(c, "pauseRule", {0, -166, 0}, {440, 3}, kSlot, Shape::Rect);
    h.musicOnOffB = &switchButton(c, h, "musicOnOffB", -100, "music", "Music",
                                  SwitchLook::Setting::Music, &OE_Butonlar::VButOEMusicOnOff);
    h.soundOnOffB = &switchButton(c, h, "soundOnOffB", 100, "sound", "Sound",
                                  SwitchLook::Setting::Sound, &OE_Butonlar::VButOESoundOnOff);
    // The help overlay (built last, over every panel) with what each key and button does.
    button(c, "pauseHelpB", {-232, 320, 0}, {76, 76}, kSlot, "help", "", 0, [ref = canvas.ref()] {
        if (Object* help = ref ? ref->find("helpOverlay") : nullptr) help->setActive(true);
    });
}

void buildConfirmations(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& pause = confirmation(canvas, "panelPaAgainSure", "Restart?", "paAgainSureText",
                                 "Start a new game?", "This game will be lost.");
    m.panelPaAgainSure = &pause;
    choices(card(pause), "paAgainYesB", onHandlers(h, &OE_Butonlar::VButPaAgainYES), "paAgainNoB",
            onHandlers(h, &OE_Butonlar::VButPaAgainNO), "paAgainCloseB",
            onHandlers(h, &OE_Butonlar::VButAgainSureClose));

    // The question is set by the button that opens it: Again or Home.
    Object& over = confirmation(canvas, "panelGoverAgainSure", "Are you sure?", "goverSureText",
                                "Start a new game?", "This game ends here.");
    m.panelGoverAgainSure = &over;
    choices(card(over), "goAgainYesB", onHandlers(h, &OE_Butonlar::VButGoAgainYES), "goAgainNoB",
            onHandlers(h, &OE_Butonlar::VButGoAgainNO), "goAgainCloseB",
            onHandlers(h, &OE_Butonlar::VButGoAgainNO));
}

void buildNoDiamond(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelNoDiamond", {600, 620}, "Not enough diamonds");
    m.panelNoDiamond = &p;
    Object& c = card(p);
    // The price of what was tried and how much is missing, set when the panel opens.
    label(c, "noDiaNeedText", {0, 184, 0}, "", 30, kWhite, {540, 40});
    icon(c, "noDiaGem", {0, 100, 0}, 96, "gem", kGem);
    label(c, "noDiaCaption", {0, 30, 0}, "YOU HAVE", 26, kMuted, {300, 32});
    Object& pill = image(c, "noDiaPill", {0, -28, 0}, {260, 70}, kWell);
    icon(pill, "noDiaPillGem", {-86, 0, 0}, 40, "gem", kGem);
    m.noDiaText = &label(pill, "noDiaText", {18, 0, 0}, "0", 40, kWhite, {160, 52});
    label(c, "noDiaHint", {0, -100, 0}, "Watch an ad or claim milestones", 26, kMuted, {520, 36});
    button(c, "noDiaCloseB", {-135, -210, 0}, {250, 100}, kSlot, nullptr, "OK", 38,
           onHandlers(h, &OE_Butonlar::VButPanelNoDiaClose));
    // The +100 by ad, as the game screen's +100 button offers it.
    button(c, "noDiaAdB", {135, -210, 0}, {250, 100}, kGreen, "play", "+100", 38,
           offerAd(canvas, kAdOeOdullu100));
}

// Over everything, and never in the way: it takes no press.
void buildShortMessage(Object& canvas, OyunYonet& m) {
    Object& box = image(canvas, "kisaMesaj", {0, -566, 0}, {440, 72}, {0.2f, 0.2f, 0.28f, 1});
    label(box, "kisaMesajText", {0, 0, 0}, "", 30, kWhite, {400, 48});
    box.addBehaviour<KisaMesaj>();
    box.setActive(false);
    m.kisaMesaj = &box;
}

}  // namespace

void buildPausePanels(Object& canvas, OyunYonet& manager, OE_Butonlar& handlers) {
    buildPause(canvas, manager, handlers);
    buildConfirmations(canvas, manager, handlers);
    buildNoDiamond(canvas, manager, handlers);
    buildShortMessage(canvas, manager);
}

}  // namespace game
