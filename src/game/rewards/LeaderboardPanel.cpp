/*
 * Fills a fixed set of row objects from the first leaderboard page and opens the view. Show writes
 * the texts and colours before it activates the object, so old contents do not appear first. While
 * the view is open, each update posts a check for a held back key, which closes it.
 */
#include "game/rewards/LeaderboardPanel.h"

#include <ctime>

#include "engine/display_name.h"
#include "engine/runtime.h"
#include "game/values/number_display.h"

namespace {

void setText(const engine::ObjectRef& holder, const std::string& text) {
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = text;
}

// Paints an image and a text alike, so one call serves plates, badges and labels.
void setColor(const engine::ObjectRef& holder, const engine::Color& c) {
    if (engine::Object* o = holder.get()) {
        if (engine::Image* i = o->image()) i->color = c;
        if (engine::Text* t = o->text()) t->color = c;
    }
}

void show(const engine::ObjectRef& holder, bool shown) {
    if (engine::Object* o = holder.get()) o->setActive(shown);
}

constexpr size_t kNameLength = 18;  // code points

}  // namespace

std::string LeaderboardPanel::dateText(int64_t secondsSince1970) {
    // Zero or less counts as no date, so the row's date stays blank.
    if (secondsSince1970 <= 0) return "";
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    // %b is the C locale's English month: the game never switches locale.
    size_t n = std::strftime(buf, sizeof buf, "%e %b %Y", &local);
    std::string out(buf, n);
    // %e pads a one-digit day with a space: " 5 Mar 2025" loses it, "12 Mar 2025" stays as it is.
    return out.empty() || out[0] != ' ' ? out : out.substr(1);
}

std::string LeaderboardPanel::shortName(const std::string& name) {
    // Counts UTF-8 code points: continuation bytes are 10xxxxxx.
    size_t points = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // The cut falls where the 19th code point starts, so no character is split: 18 letters
        // stay whole, 19 become 18 and the ellipsis.
        if (++points > kNameLength) return name.substr(0, i) + "…";
    }
    return name;
}

void LeaderboardPanel::Show(const std::vector<engine::LeaderboardPage>& pages) {
    // No pages act as one empty page: every row is hidden and the empty notice shows.
    const engine::LeaderboardPage page = pages.empty() ? engine::LeaderboardPage{} : pages.front();
    highlighted = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const bool filled = i < page.top.size();
        show(r.row, filled);
        // A hidden row keeps its old texts; they are rewritten when it is next filled.
        if (!filled) continue;
        const engine::RankedScore& s = page.top[i];
        // The player's row is found by rank, not by name, which two players could share. An own
        // rank of 0 means no best yet and matches no row.
        const bool own = page.own.rank > 0 && s.rank == page.own.rank;
        if (own) highlighted = static_cast<int>(i) + 1;
        setColor(r.row, own ? look.ownRow : look.row);
        // Ranks start at 1, so rank 1 takes medals[0] and rank 4 the plain badge; a rank of 0
        // would index before the array.
        setColor(r.badge, s.rank <= 3 ? look.medals[s.rank - 1] : look.badge);
        setText(r.rank, std::to_string(s.rank));
        setColor(r.rank, s.rank <= 3 ? look.rankOnMedal : look.rankText);
        // Rows kept before names were cleaned read as one line too.
        setText(r.name, shortName(engine::cleanDisplayName(s.row.name)) + (own ? "  (you)" : ""));
        setText(r.date, dateText(s.row.time));
        setText(r.score, wholeNumberDisplay(s.row.score));
        setColor(r.score, own ? look.ownText : look.text);
    }
    show(empty, page.top.empty());
    // A note from the service takes the place of the signed-in line.
    setText(subtitle, !page.note.empty()    ? page.note
                      : page.player.empty() ? ""
                                            : "Signed in as " + shortName(page.player));
    setText(yourBest, page.own.rank > 0 ? "Your best  " + wholeNumberDisplay(page.own.row.score) +
                                              "  ·  #" + std::to_string(page.own.rank)
                                        : "Finish a game to post your first score");
    object().setActive(true);
}

void LeaderboardPanel::Close() {
    object().setActive(false);
}

void LeaderboardPanel::update() {
    // The screens act on a held back key in their own frame steps; this check runs before them,
    // with the next frame's deliveries, and takes the key for the view.
    rt().post([self = object().ref(), &rt = rt()] {
        // Checked again when the post runs, since the view may have closed or gone since it was
        // queued.
        if (!self || !self->activeInHierarchy() || !rt.input().keyHeld("escape")) return;
        rt.input().swallowKey("escape");
        if (auto* view = self->behaviour<LeaderboardPanel>()) view->Close();
    });
}
