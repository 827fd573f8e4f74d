// games.csv and the report: a row reads back as it was written, quoting and all, and the report's
// numbers are those of the files it reads.
#include "sim/balance/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/balance/game_result.h"
#include "sim/balance/sim_command.h"
#include "sim/balance/svg_chart.h"
#include "support/temp_folder.h"

namespace {

// Builds a consistent game from four numbers. With 400 throws and a highest block of 16000 it
// reaches 1024 at throw 200 and 8192 at throw 399, and its balance goes from 500 to 510 halfway
// through.
sim::GameResult game(uint64_t n, float score, float highest, int throws) {
    sim::GameResult r;
    r.game = n;
    r.seed = 100 + n;
    r.bot = "greedy";
    r.revive = "never";
    r.claim = "plain";
    r.smash = "never";
    r.throws = throws;
    r.score = score;
    r.highest = highest;
    if (highest >= 1024) r.milestones.push_back({1024, throws / 2});
    if (highest >= 8192) r.milestones.push_back({8192, throws - 1});
    r.diamondsStart = 500;
    r.diamondsEarned = 10;
    r.diamondsEnd = 510;
    r.diamonds = {{0, 500}, {throws / 2, 510}};
    r.seconds = throws * 0.4;
    // 24 frames a throw at 60 a second are the 0.4 seconds used above, so the two lengths agree.
    r.frames = static_cast<uint64_t>(throws) * 24;
    r.end = "over";
    return r;
}

TEST(GamesCsv, ARowReadsBackAsItWasWrittenQuotesAndCommasIncluded) {
    sim::GameResult r = game(3, 123456, 16000, 400);
    // The helper above makes no milestone past 8192, so the third is added by hand to match the
    // highest block.
    r.milestones.push_back({16000, 399});
    r.end = "stuck";
    r.detail = "panels: a, \"b\"";
    // This value has an exact binary form and fits in the three decimals of the column, so it
    // comes back unchanged.
    r.seconds = 160.25;
    const std::string row = sim::csv::gameRow(r);
    // The highest block appears as a number and in its short form. The milestones share one field,
    // parted by spaces, so they need no quoting.
    EXPECT_NE(row.find(",16000,16k,1024@200 8192@399 16000@399,"), std::string::npos) << row;
    EXPECT_NE(row.find(",160.250,"), std::string::npos) << row;
    // A field with a comma or a quote is wrapped in quotes and the quotes inside it are doubled.
    // Unquoted, its comma would split the row into one field too many.
    EXPECT_NE(row.find(",\"panels: a, \"\"b\"\"\""), std::string::npos) << row;

    sim::GameResult back;
    ASSERT_TRUE(sim::csv::parseGameRow(sim::csv::split(sim::csv::gamesHeader()),
                                       sim::csv::split(row), back));
    back.diamonds = r.diamonds;  // diamonds.csv's part
    EXPECT_EQ(back.toJson(), r.toJson());
}

// Every field its own value, none of them 0, so two columns swapped cannot read back alike.
sim::GameResult everyFieldDistinct() {
    sim::GameResult r;
    r.game = 1;
    r.seed = 2;
    r.bot = "greedy";
    r.revive = "diamonds";
    r.claim = "x3";
    r.smash = "rescue";
    // A flag cannot have a number of its own. The value true is chosen because it differs from the
    // default, and the column writes it as "buy".
    r.preview = true;
    r.throws = 3;
    r.score = 4;
    r.highest = 32000;
    r.milestones = {{1024, 5}, {32000, 6}};
    r.diamondsStart = 7;
    r.diamondsEarned = 8;
    r.diamondsSpent = 9;
    r.diamondsEnd = 10;
    r.revives = 11;
    r.smashes = 12;
    r.previews = 13;
    r.actions = 14;
    r.appEvents = 15;
    r.seconds = 16.5;
    r.frames = 17;
    r.end = "capped";
    r.detail = "eighteen";
    r.diamonds = {{19, 20}};
    return r;
}

TEST(GamesCsv, EveryColumnHoldsItsOwnFieldAndReadsBackIntoIt) {
    const sim::GameResult r = everyFieldDistinct();
    const std::vector<std::string> header = sim::csv::split(sim::csv::gamesHeader());
    const std::vector<std::string> row = sim::csv::split(sim::csv::gameRow(r));
    // Both sizes are checked before the loop, which indexes the row and the table by the header's
    // length.
    ASSERT_EQ(row.size(), header.size());
    // Lists the columns in file order with the text expected in each. A new column in games.csv
    // needs a line here, at its own place.
    const std::pair<const char*, const char*> columns[] = {
        {"game", "1"},
        {"seed", "2"},
        {"bot", "greedy"},
        {"revive", "diamonds"},
        {"claim", "x3"},
        {"smash", "rescue"},
        {"preview", "buy"},
        {"throws", "3"},
        {"score", "4"},
        {"highest", "32000"},
        {"highest_block", "32k"},
        {"milestones", "1024@5 32000@6"},
        {"diamonds_start", "7"},
        {"diamonds_earned", "8"},
        {"diamonds_spent", "9"},
        {"diamonds_end", "10"},
        {"revives", "11"},
        {"smashes", "12"},
        {"previews", "13"},
        {"seconds", "16.500"},
        {"frames", "17"},
        {"end", "capped"},
        {"detail", "eighteen"},
    };
    ASSERT_EQ(header.size(), std::size(columns));
    // Checking name and value at the same index catches a swap that a round trip would miss, when
    // writer and reader both have it.
    for (size_t i = 0; i < header.size(); ++i) {
        SCOPED_TRACE(columns[i].first);
        EXPECT_EQ(header[i], columns[i].first);
        EXPECT_EQ(row[i], columns[i].second);
    }

    sim::GameResult back;
    ASSERT_TRUE(sim::csv::parseGameRow(header, row, back));
    // games.csv holds neither the monkey's counts nor the balance (diamonds.csv's part).
    back.actions = r.actions;
    back.appEvents = r.appEvents;
    back.diamonds = r.diamonds;
    EXPECT_EQ(back.toJson(), r.toJson());
}

TEST(GameResultJson, EveryFieldRoundTripsAndAMissingOneIsRefused) {
    const sim::GameResult r = everyFieldDistinct();
    const nlohmann::json j = r.toJson();
    sim::GameResult back;
    ASSERT_TRUE(sim::GameResult::fromJson(j, back));
    EXPECT_EQ(back.toJson(), j);
    // A round trip through toJson would also pass if both directions mixed up two fields in the
    // same way, so these two are read from the struct itself.
    EXPECT_EQ(back.smashes, 12);
    EXPECT_EQ(back.milestones[1].throws, 6);
    for (const auto& [key, value] : j.items()) {
        SCOPED_TRACE(key);
        // Each round starts from a full copy, so exactly one key is missing, and the object being
        // iterated over stays untouched.
        nlohmann::json without = j;
        without.erase(key);
        EXPECT_FALSE(sim::GameResult::fromJson(without, back));
    }
}

TEST(GamesCsv, ARowThatDoesNotFitTheHeaderIsRefused) {
    sim::GameResult back;
    auto header = sim::csv::split(sim::csv::gamesHeader());
    auto fields = sim::csv::split(sim::csv::gameRow(game(0, 1, 2, 3)));
    fields.pop_back();
    EXPECT_FALSE(sim::csv::parseGameRow(header, fields, back));
    // A new row is made so that the bad number is its only defect and not the field removed above.
    fields = sim::csv::split(sim::csv::gameRow(game(0, 1, 2, 3)));
    fields[7] = "many";  // throws
    EXPECT_FALSE(sim::csv::parseGameRow(header, fields, back));
}

TEST(Report, ItsNumbersAreTheCsvsOwn) {
    test_support::TempFolder dir("upmerge-report");
    // Five games: scores 1000 … 9000, one reaching 8192, three reaching 1024.
    std::vector<sim::GameResult> games = {game(0, 1000, 512, 100), game(1, 3000, 1024, 200),
                                          game(2, 5000, 1024, 300), game(3, 7000, 512, 50),
                                          game(4, 9000, 8192, 600)};
    std::string error;
    ASSERT_TRUE(sim::writeCsv(dir.path().string(), games, error)) << error;
    ASSERT_TRUE(sim::writeReport(dir.path().string(), error)) << error;
    const std::string html = test_support::readText(dir / "report.html");
    // The throws sort to 50, 100, 200, 300, 600, giving a median of 200, in an order unlike that
    // of the scores. The scores sum to 25,000, a mean of 5,000. The 599 is 600 − 1, the throw at
    // which game() sets the 8192 milestone.
    for (const char* want :
         {"<b>greedy</b> bot, seeds 100 to 104", "<tr><th>median score</th><td>5,000</td>",
          "<tr><th>mean score</th><td>5,000</td>", "<tr><th>median throws</th><td>200</td>",
          "<tr><th>games reaching 1024</th><td>3 (60.0 %)</td>",
          "<tr><th>games reaching 8192</th><td>1 (20.0 %)</td>",
          "<tr><th>games reaching 1m</th><td>0 (0.0 %)</td>",
          // 1024 reached at throws 100, 150, 300: median 150.
          "<tr><td>1024</td><td>3</td><td>60.0 %</td><td>150</td></tr>",
          "<tr><td>8192</td><td>1</td><td>20.0 %</td><td>599</td></tr>", "median 5,000",
          "Score distribution", "Throws survived", "Highest block reached", "Diamonds over a game"})
        EXPECT_NE(html.find(want), std::string::npos) << want;
    // All five games end with "over", so the section on games that stopped advancing must be left
    // out altogether.
    EXPECT_EQ(html.find("Games that stopped advancing"), std::string::npos);

    // Change the file, and the report changes with it.
    std::string csv = test_support::readText(dir / "games.csv");
    const size_t at = csv.find(",greedy,never,plain,never,never,100,1000,");
    ASSERT_NE(at, std::string::npos);
    // 41 is the length of the text searched for. The scores become 3000, 5000, 7000, 9000 and
    // 99000, so the median moves to 7,000 while the mean becomes 24,600.
    csv.replace(at, 41, ",greedy,never,plain,never,never,100,99000,");
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // the report reads it.
    std::ofstream(dir / "games.csv", std::ios::trunc) << csv;
    ASSERT_TRUE(sim::writeReport(dir.path().string(), error)) << error;
    EXPECT_NE(test_support::readText(dir / "report.html").find("<td>7,000</td>"),
              std::string::npos);
}

TEST(Report, AMissingOrBrokenCsvIsNamed) {
    test_support::TempFolder dir("upmerge-report");
    std::string error;
    EXPECT_FALSE(sim::writeReport(dir.path().string(), error));
    EXPECT_EQ(error, "cannot read " + (dir / "games.csv").string());
    std::ofstream(dir / "games.csv") << sim::csv::gamesHeader() << "\n1,2,3\n";
    // A well-formed diamonds.csv leaves the short row in games.csv as the only reason to refuse.
    std::ofstream(dir / "diamonds.csv") << sim::csv::diamondsHeader() << "\n";
    EXPECT_FALSE(sim::writeReport(dir.path().string(), error));
    EXPECT_EQ(error, (dir / "games.csv").string() + ": line 2 does not fit the header");
}

TEST(Report, NumbersAreWrittenTheGamesWay) {
    EXPECT_EQ(sim::grouped(0), "0");
    EXPECT_EQ(sim::grouped(21914), "21,914");
    EXPECT_EQ(sim::grouped(1234567), "1,234,567");
    // 8192 keeps all its digits, since 8k would name another number. Only the round thousands and
    // millions here are shortened.
    EXPECT_EQ(sim::shortNumber(8192), "8,192");
    EXPECT_EQ(sim::shortNumber(16000), "16k");
    EXPECT_EQ(sim::shortNumber(2000000), "2m");
    // Each special character is escaped once. Escaping the ampersand after the others would turn
    // &lt; into &amp;lt;.
    EXPECT_EQ(sim::escapeXml("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
