// The games service's part of a screen: its controller, the sign-in error text and the view our
// own service draws its leaderboard in, shared by the main screen and the game screen.
#include "game/scenes/games_view.h"

#include <string>

#include "game/rewards/GPlayGames.h"
#include "game/rewards/LeaderboardPanel.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Object;
using engine::Shape;
using namespace scene_kit;

constexpr int kRows = 10;
// On the 1280-high canvas this leaves 30 free above and below.
constexpr engine::Vec2 kViewCard{640, 1220};
// Row centres run from 370 down to 370 - 9 * 84 = -386; rows are 78 high, so 6 stays free between
// them.
constexpr float kFirstRowY = 370, kRowStep = 84;
constexpr engine::Vec2 kRow{584, 78};

// The player's own row: a warm plate with gold figures.
constexpr engine::Color kOwnRow{0.36f, 0.27f, 0.09f, 1};
constexpr engine::Color kSilver{0.78f, 0.80f, 0.86f, 1};
constexpr engine::Color kBronze{0.80f, 0.50f, 0.26f, 1};
constexpr engine::Color kOnMedal{0.16f, 0.11f, 0.03f, 1};

// The icon and text are children of the pill, so the controller shows or hides all three through
// the one reference it is given here.
void buildError(Object& games, GPlayGames& g, engine::Vec3 at) {
    Object& pill = image(games, "girisHataT", at, {360, 68}, kCard);
    icon(pill, "girisHataIcon", {-140, 0, 0}, 38, "close", kRed);
    label(pill, "girisHataText", {22, 0, 0}, "Not signed in", 30, kWhite, {270, 44});
    pill.setActive(false);
    g.girisHataT = &pill;
}

// Makes the n-th row, counted from 1, with blank texts and hidden, and returns the references
// through which the view reaches its parts.
LeaderboardPanel::Row buildRow(Object& card, int n, float y) {
    const std::string name = "leaderboardRow" + std::to_string(n);
    Object& row = image(card, name, {0, y, 0}, kRow, kSlot);
    LeaderboardPanel::Row r;
    r.row = &row;
    Object& badge =
        image(row, name + "Badge", {-kRow.x / 2 + 42, 0, 0}, {46, 46}, kWell, Shape::Circle);
    r.badge = &badge;
    r.rank = &label(badge, name + "Rank", {0, 1, 0}, "", 26, kWhite, {42, 34});
    // Name over date, from the badge's right; the score on the row's right edge.
    const float left = -kRow.x / 2 + 80, nameWidth = 300;
    // A label is placed by its box's centre, so half the width is added to the left edge: -292 +
    // 80 + 150 = -62.
    r.name = &label(row, name + "Name", {left + nameWidth / 2, 15, 0}, "", 28, kWhite,
                    {nameWidth, 36}, engine::Align::Left);
    r.date = &label(row, name + "Date", {left + nameWidth / 2, -19, 0}, "", 26, kMuted,
                    {nameWidth, 32}, engine::Align::Left);
    // Likewise from the other side: the edge is 292 - 22 = 270, which puts the score's centre at
    // 175.
    const float right = kRow.x / 2 - 22, scoreWidth = 190;
    r.score = &label(row, name + "Score", {right - scoreWidth / 2, 0, 0}, "", 30, kWhite,
                     {scoreWidth, 40}, engine::Align::Right);
    row.setActive(false);
    return r;
}

// Builds the panel and hands its parts to the LeaderboardPanel behaviour on it; the controller
// gets the panel itself last.
void buildView(Object& games, GPlayGames& g) {
    Object& p = panel(games, "leaderboardPanel", kViewCard, "Leaderboard");
    LeaderboardPanel& view = p.addBehaviour<LeaderboardPanel>();
    // The lookup is dereferenced unchecked, so this name must stay the one panel() gives its card:
    // the panel's name plus "Card".
    Object& card = *p.child("leaderboardPanelCard");
    card.localPosition.y = 0;  // the card fills the canvas's height
    const float top = kViewCard.y / 2;
    // A little smaller than the other panels' titles, to keep clear of the close control.
    if (Object* title = card.child("leaderboardPanelTitle")) title->text()->fontSize = 48;
    icon(card, "leaderboardCrown", {0, top - 12, 0}, 52, "crown", kGold);
    // Centred at 254 and 76 wide, so its right edge is at 292, in line with the rows' right edge.
    // The click holds a handle to the panel and looks the view up when pressed, so it does nothing
    // once the panel is gone.
    button(card, "leaderboardCloseB", {kViewCard.x / 2 - 66, top - 66, 0}, {76, 76}, kSlot, "close",
           "", 0, [ref = p.ref()] {
               if (ref)
                   if (auto* v = ref->behaviour<LeaderboardPanel>()) v->Close();
           });
    view.subtitle = &label(card, "leaderboardSubtitle", {0, top - 124, 0}, "", 26, kMuted,
                           {kViewCard.x - 120, 34});

    // The headings repeat the offsets used in buildRow (42, 80 with half of 300, 22 with half of
    // 190); change both together or the columns drift apart.
    const float headerY = kFirstRowY + 50, left = -kRow.x / 2;
    label(card, "leaderboardHeadRank", {left + 42, headerY, 0}, "#", 26, kMuted, {46, 32});
    label(card, "leaderboardHeadName", {left + 80 + 150, headerY, 0}, "PLAYER", 26, kMuted,
          {300, 32}, engine::Align::Left);
    label(card, "leaderboardHeadScore", {kRow.x / 2 - 22 - 95, headerY, 0}, "SCORE", 26, kMuted,
          {190, 32}, engine::Align::Right);

    // Pushed from the top down, so view.rows[0] is "leaderboardRow1", the highest on the card.
    for (int i = 0; i < kRows; ++i)
        view.rows.push_back(buildRow(card, i + 1, kFirstRowY - kRowStep * static_cast<float>(i)));
    // In the middle of the rows' place while there are none.
    const float middle = kFirstRowY - kRowStep * (kRows - 1) / 2;
    Object& empty = node(card, "leaderboardEmpty", {0, middle, 0});
    icon(empty, "leaderboardEmptyIcon", {0, 50, 0}, 110, "stats", kSlot);
    label(empty, "leaderboardEmptyText", {0, -50, 0}, "No scores yet", 36, kMuted, {500, 50});
    view.empty = &empty;

    // Centred at -540, its top edge is at -505, which is 80 below the last row's bottom edge at
    // -425.
    Object& best = image(card, "leaderboardYourBestPlate", {0, -top + 70, 0}, {kRow.x, 70}, kWell);
    view.yourBest =
        &label(best, "leaderboardYourBest", {0, 0, 0}, "", 28, kGold, {kRow.x - 40, 40});

    // Filled by position, so the order must match the fields of the look; the inner three are the
    // medal colours from gold to bronze.
    view.look = {kSlot, kOwnRow, kWell, kWhite, kGold, {kGold, kSilver, kBronze}, kWhite, kOnMedal};
    g.leaderboardPanel = &p;
}

}  // namespace

// The controller comes first because both builders store references in it. The view is built after
// the error pill so that it is drawn over it.
GPlayGames& buildGamesService(Object& canvas, engine::Vec3 errorAt) {
    Object& games = node(canvas, "gPlayGames", {0, 0, 0});
    GPlayGames& g = games.addBehaviour<GPlayGames>();
    buildError(games, g, errorAt);
    buildView(games, g);
    return g;
}

// Keeps a handle to the canvas and searches by name on the click, so the name must match the one
// in buildGamesService. If the canvas, the object or its controller is missing, the click does
// nothing.
std::function<void()> showLeaderboards(Object& canvas) {
    return [ref = canvas.ref()] {
        if (Object* games = ref ? ref->find("gPlayGames") : nullptr)
            if (auto* g = games->behaviour<GPlayGames>()) g->ShowLeaderboards();
    };
}

}  // namespace game
