#pragma once
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"

namespace engine {
class DataFolder;
class KeyValueStore;
class Log;
class Runtime;
}  // namespace engine

// The main screen's manager: the screen's start-up, its two labels and the back key. It also
// hosts the progress and switch fields both screens share; they outlive scene changes. Their
// fresh-process values are those of a first run, so a process that opens straight on the game
// screen starts like a new player.
class AS_Yonetim : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // --- Scene references, filled by the scene data.
    Ref asElmasText, asRekorText;
    // The settings panel's switch buttons and their pictures; AS_Buttons holds the same set.
    Ref musicOnOffB, soundOnOffB;
    engine::Image sp_musicon, sp_musicoff, sp_soundon, sp_soundoff;

    ~AS_Yonetim() override;
    // The main screen's start-up: the stored progress and switches loaded (first-run reset
    // included), the two labels, the switch pictures.
    void awake() override;
    // While the back key is held: the exit panel shown and the main buttons off, every frame.
    void update() override;

    // --- Process-wide statics.
    static AS_Yonetim* instance;  // while the main screen exists
    static float puanrak;         // score of the current game
    static float rekorrak;        // best score ever
    static float elmasrak;        // diamonds, a whole number
    static float uebsayi;         // highest block of the current game, 32 at its start
    static int32_t goversayi;
    static int32_t shownextblock;  // 1: the next-block preview is unlocked for this game
    static int32_t bloksayiBas;    // spawn range: first ladder step (inclusive)
    static int32_t bloksayiSon;    // spawn range: step after the last one (exclusive)
    static int32_t musicOnOff;
    static int32_t soundOnOff;
    static bool muzikdurdubool;  // the music is off only because a panel holds it

    static void resetStatics() { engine::FreshStatics<AS_Yonetim>::reset(); }

    // Each static above, named: the reset and the restart test both walk this list.

    template <class Visit>

    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);

        visit("puanrak", puanrak);

        visit("rekorrak", rekorrak);

        visit("elmasrak", elmasrak);

        visit("uebsayi", uebsayi);

        visit("goversayi", goversayi);

        visit("shownextblock", shownextblock);

        visit("bloksayiBas", bloksayiBas);

        visit("bloksayiSon", bloksayiSon);

        visit("musicOnOff", musicOnOff);

        visit("soundOnOff", soundOnOff);

        visit("muzikdurdubool", muzikdurdubool);
    }

    // --- The diamonds: the one path that changes the balance, its key and its labels together.

    // Adds to the balance and stores it at once. The labels follow now, or later through
    // showDiamonds when a fly-in is to land first.
    static void addDiamonds(engine::Runtime& rt, float amount, bool showNow = true);
    // Pays a price when the balance holds at least that much: subtracts, stores and shows the new
    // balance. Returns false and changes nothing when it is short.
    static bool spendDiamonds(engine::Runtime& rt, float price);
    // Writes the balance into every label of the current screen that shows it.
    static void showDiamonds(engine::Runtime& rt);

    // --- The main screen's load, in the order the main screen runs it.

    // First run (no "ilkoyun"): deletes the old board file if there is one, then every key but
    // the two switches, which are the player's settings. Returns whether it reset. A file that
    // cannot be deleted is logged and left.
    static bool firstRunReset(engine::KeyValueStore& store, const engine::DataFolder& folder,
                              engine::Log* log = nullptr);
    // Stores "ekran", seeds the missing progress keys and loads score, highest block, best score,
    // diamonds and spawn range; the saved score and highest block count only when a saved game
    // exists.
    static void loadProgress(engine::KeyValueStore& store);
    // The same without "ekran": seeds the missing progress keys and loads the fields.
    static void loadProgressFields(engine::KeyValueStore& store);
    // Reads both switches; a missing key is on.
    static void readSwitches(engine::KeyValueStore& store);
    // The progress and the switches as the store holds them: the fields, the music restore and
    // the switches, in that order. The first screen of a process runs it, whichever screen that
    // is, so no screen ever shows or saves a first run's values over a player's.
    static void loadStoredProgress(engine::KeyValueStore& store);
    // The main screen's whole load: the first-run reset, "ekran", then loadStoredProgress (the
    // labels and switch pictures are the screen's to show afterwards).
    static void loadAtMainScreen(engine::KeyValueStore& store, const engine::DataFolder& folder,
                                 engine::Log* log = nullptr);

    // --- The two switches: the player's settings, shared by both screens.

    enum class Switch { Music, Sound };
    // Shows a switch on its button: the `on` picture for 1, `off` for 0. Any other stored value
    // leaves the picture as it is.
    static void showSwitch(const Ref& button, int32_t value, const engine::Image& on,
                           const engine::Image& off);
    // A tap on either screen's switch button: 0 becomes 1 and 1 becomes 0, stored at once, and the
    // button shows the new state. Any other value is left untouched, and the hold's mark is never
    // read or changed.
    static void toggleSwitch(engine::KeyValueStore& store, Switch which, const Ref& button,
                             const engine::Image& on, const engine::Image& off);

    // --- Music hold and restore around panels that silence the music.

    // Switches the music off for a panel, marking it so the restore turns it back on. Music the
    // player had switched off stays unmarked, so no restore ever turns it on. The stored switch is
    // left alone: it is the player's, so an app that ends while a panel holds the music starts
    // again with the music on.
    static void musicHold(engine::KeyValueStore& store);
    // Turns back on music that a hold switched off; otherwise nothing.
    static void musicRestore(engine::KeyValueStore& store);

    // --- The saved game's fields in the store.

    // "kayitlioyun" is present and holds 1.
    static bool hasSavedGame(const engine::KeyValueStore& store);
    // The game screen's creation: with a saved game, copies score, highest block, diamonds, game
    // overs, preview and spawn range from the store (a missing key reads as 0) and returns true —
    // the caller then loads the board file. Without one it only clears the preview.
    static bool restoreSavedGameFields(const engine::KeyValueStore& store);
    // The restart confirmations: drops the saved game's keys and starts the fields of a new game,
    // keeping the diamonds. The board file is emptied separately by the save system.
    static void clearSavedGameKeys(engine::KeyValueStore& store);

  private:
    // Loads both switches from the store and shows them on the two switch buttons.
    void MusicSoundButControl();
};
