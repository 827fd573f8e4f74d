#pragma once
// The game screen's panels driven as a player drives them: taps on named controls through the
// real input (press, a frame, release, a frame), and the three situations the panels open from
// (play, game over, a milestone panel).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/board/board_fixture.h"
#include "game/game.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/persistence/keys.h"

namespace panel_test {

using board_test::BoardFixture;

// Where a case starts.
enum class Start { Play, GameOver, Milestone };

class PanelFixture : public BoardFixture {
  protected:
    engine::KeyValueStore& store() { return rt->prefs(); }
    OE_Butonlar& handlers() { return *rt->find("oeButonlar")->behaviour<OE_Butonlar>(); }
    PanelGameOver& overPanel() { return *screen().panelGameOver->behaviour<PanelGameOver>(); }

    // Presses and releases at the centre of a named object, as a finger would. The object must
    // be what the press lands on: a control hidden under another fails here.
    void tap(const std::string& name) {
        engine::Object* o = rt->find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec2 at = rt->input().toScreen(o->worldPosition());
        engine::Object* hit = rt->input().hitTest(*rt->root(), at);
        ASSERT_EQ(hit, o) << name << " is covered by " << (hit ? hit->name() : "nothing");
        GameProcess::tap(o);
    }
    void taps(const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            tap(n);
            if (HasFatalFailure()) return;
        }
    }

    // Play: the first draw done, two 2s waiting.
    void startPlay() { begin({0, 0}); }
    // Column 2 holds six blocks nothing thrown as a 2 merges with; a 2 thrown there stays in the
    // lowest row and ends the game.
    void startGameOver() {
        column(2, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
        begin({0, 0, 0, 0});
        throwInto(2);
        ASSERT_TRUE(KoordKontrol::gameoverbool);
    }
    // A 512 thrown onto a 512 makes the first 1024: the milestone panel with its claims.
    void startMilestone() {
        AS_Yonetim::uebsayi = 512;
        column(0, {"obl_512"});
        begin({0, 0, 0, 0});
        setCurrent("obl_512");
        throwInto(0);
        ASSERT_TRUE(OyunYonet::shown(screen().panelNewBlock));
    }
    void start(Start s) {
        switch (s) {
            case Start::Play:
                startPlay();
                break;
            case Start::GameOver:
                startGameOver();
                break;
            case Start::Milestone:
                startMilestone();
                break;
        }
    }

    // The driver's summary without the music, which plays on (its position moves every frame),
    // and without the games service's sign-in, which its own answer settles a few frames after
    // the screen opens: what a held key or a dead button must leave unchanged.
    nlohmann::json summaryButMusic() {
        nlohmann::json s = game::stateSummary(*rt);
        s.erase("music");
        if (s.contains("games")) s["games"].erase("signedIn");
        return s;
    }
    // The panels the driver lists, by name: which are shown.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> out;
        const nlohmann::json s = game::stateSummary(*rt);
        for (auto& [name, on] : s["panels"].items())
            if (on.get<bool>()) out.push_back(name);
        return out;
    }
    bool locked() {
        for (const engine::ObjectRef* b :
             {&screen().patlatB, &screen().ad100B, &screen().statsB, &screen().pauseB,
              &screen().showNextGemB, &screen().showNextAdsB})
            if ((*b)->button()->interactable) return false;
        return true;
    }
    bool unlocked() {
        for (const engine::ObjectRef* b :
             {&screen().patlatB, &screen().ad100B, &screen().statsB, &screen().pauseB,
              &screen().showNextGemB, &screen().showNextAdsB})
            if (!(*b)->button()->interactable) return false;
        return true;
    }
    std::string recorded() {
        return OyunYonet::sonAcikPanel ? OyunYonet::sonAcikPanel->name() : std::string();
    }
};

}  // namespace panel_test
