#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/games_service.h"
#include "engine/object.h"

// The leaderboard view our own games service draws over the screen: the ten best scores with
// their players and dates, the player's own best highlighted, and a close control. It blocks
// input beneath it while open, and the back key closes it without reaching the screen.
class LeaderboardPanel : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // One row: its plate, the rank in its badge, the name, the date and the score.
    struct Row {
        Ref row, badge, rank, name, date, score;
    };
    // The row and badge colours: the player's own row stands out, the first three wear medals.
    struct Look {
        engine::Color row, ownRow, badge, text, ownText;
        engine::Color medals[3];
        engine::Color rankText, rankOnMedal;
    };

    // --- Scene references, filled by the scene data.
    std::vector<Row> rows;  // leaderboardRow1 … leaderboardRow10
    Ref subtitle, yourBest, empty;
    Look look;

    int highlighted = 0;  // the row holding the player's own best; 0 when none of them does

    // Fills the view from the service's first page (the game has one leaderboard) and opens it.
    void Show(const std::vector<engine::LeaderboardPage>& pages);
    // The close control and the back key.
    void Close();
    // While open: watches the back key for the next frame, ahead of the screen's own steps.
    void update() override;

    // A date as the rows show it ("12 Mar 2025", local time); "" for no date.
    static std::string dateText(int64_t secondsSince1970);
    // A display name cut to what a row can show.
    static std::string shortName(const std::string& name);
};
