// Races: on every morning the ghost's figures are those --history gives for its record,
// beside ours and how ours differ; past its last day, how it ended; at the end, both
// games' last figures side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/history_text.hpp"
#include "app/race.hpp"
#include "app/record_backends.hpp"
#include "app/seek.hpp"
#include "console/format_real.hpp"
#include "days/game_flow.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

// Keeps each line the race says below the screen, and the titles.
class LineCatcher : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    void set_line_below(std::string_view line) override { lines.emplace_back(line); }
    void set_title(std::string_view title) override { titles.emplace_back(title); }
    std::vector<std::string> lines, titles;
};

struct Race {
    std::vector<std::string> lines, titles;
    GameHistory ours;
};

// `keys` played on the ghost's seed, with the ghost beside them.
Race race(const Record& ghost, const std::vector<KeyEvent>& keys) {
    HeadlessBackend headless(keys, keys.size());
    LineCatcher catcher(headless);
    GhostRace racing(catcher, history_of(ghost), "ghost.rec");
    const ProgramEnd end = play_game(racing, ghost.seed, ghost.debug_value);
    return {catcher.lines, catcher.titles, racing.history(headless.stopped() ? std::nullopt
                                                                               : std::optional(end))};
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) result.push_back(field);
    return result;
}

// The ghost's part of each morning's line, from what --history --csv says of it.
std::vector<std::string> history_lines(const Record& ghost) {
    std::istringstream csv(history_csv(history_of(ghost)));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line.substr(0, 47), "day,key,date,minutes,rating,fan_loyalty,version");
    std::vector<std::string> lines;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = fields(line);
        const std::string uploads = f.back() == "1" ? "1 upload" : f.back() + " uploads";
        lines.push_back("Ghost day " + f[0] + ": rating " + f[4] + "%, loyalty " + f[5] + ", " +
                        f[6] + ", " + uploads + "; you ");
    }
    return lines;
}

TEST(Race, TheGhostsFiguresAreItsHistoryOnEveryMorning) {
    const Record victory = record_of(reference("victory.txt"));
    const Race same = race(victory, victory.keys);
    const std::vector<std::string> expected = history_lines(victory);
    ASSERT_EQ(expected.size(), 100U);
    // Before the first morning nothing is said; then a line each morning, no more.
    ASSERT_EQ(same.lines.size(), expected.size() + 1);
    EXPECT_EQ(same.lines[0], "");
    EXPECT_EQ(same.titles[0], "zolm racing ghost.rec");
    for (std::size_t day = 1; day <= expected.size(); ++day) {
        EXPECT_EQ(same.lines[day], expected[day - 1] + "0.0, 0.00") << "day " << day;
        EXPECT_EQ(same.titles[day], "zolm racing ghost.rec: " + same.lines[day]);
    }
}

// Another game on the ghost's seed, which uploads on its first morning and then thinks
// and tests (the keys of defeat.rec, Up, those of days.txt), against the first 50 keys
// of the long game, which stop on its seventh day.
TEST(Race, OursBesideItAndPastItsEnd) {
    Record ghost = record_of(reference("victory.txt"));
    ghost.keys.resize(50);
    std::vector<KeyEvent> keys =
        read_record_file(std::string(ZOLM_TEST_DATA) + "/defeat.rec").record.keys;
    keys.resize(9);
    keys.push_back(KeyEvent::key('8'));
    const std::vector<KeyEvent> days = record_of(reference("days.txt")).keys;
    keys.insert(keys.end(), days.begin() + 2, days.end());
    const Race other = race(ghost, keys);
    const GameHistory theirs = history_of(ghost);
    const GameHistory ours = history_of(Record{ghost.seed, ghost.debug_value, keys});
    const std::vector<std::string> expected = history_lines(ghost);
    ASSERT_EQ(expected.size(), 7U);
    ASSERT_EQ(ours.days.size(), 18U);
    ASSERT_EQ(other.lines.size(), ours.days.size() + 1);
    for (std::size_t day = 1; day <= expected.size(); ++day) {
        const DayFigures& a = ours.days[day - 1];
        const DayFigures& b = theirs.days[day - 1];
        EXPECT_TRUE(other.lines[day].starts_with(expected[day - 1])) << other.lines[day];
        const std::string rating = format_real(std::fabs(a.rating - b.rating), 1, 1);
        EXPECT_TRUE(other.lines[day].ends_with(rating + ", " + format_real(std::fabs(a.fan_loyalty - b.fan_loyalty), 1, 2)))
            << other.lines[day];
    }
    EXPECT_EQ(other.lines[2], "Ghost day 2: rating 29.4%, loyalty 24.24, Gamma 1, 0 uploads; you -15.6, 0.00");
    for (std::size_t day = expected.size() + 1; day <= ours.days.size(); ++day)
        EXPECT_EQ(other.lines[day], "Ghost: its record ends on day 7 (1996.02.04), rating 26.4%, "
                                    "loyalty 20.79, Gamma 1")
            << "day " << day;

    EXPECT_EQ(race_summary(other.ours, theirs, "ghost.rec (seed 18)"),
              "The race against ghost.rec (seed 18):\n"
              "             You                 Ghost\n"
              "Ended        unfinished, day 18  unfinished, day 7\n"
              "Date         1996.02.15          1996.02.04\n"
              "Rating       16.9%               26.4%\n"
              "Fan loyalty  14.82               20.79\n"
              "Version      Gamma 2             Gamma 1\n"
              "Keys         116                 50\n");
}

TEST(Race, AGhostThatWonOrNeverBegan) {
    const Record victory = record_of(reference("victory.txt"));
    DayFigures ours;
    EXPECT_EQ(ghost_line(history_of(victory), 101, ours),
              "Ghost: won on day 100 (1996.05.07), rating 100.0%, loyalty 100.00, Gamma 2");
    Record colour_only = victory;
    colour_only.keys.resize(1);
    EXPECT_EQ(ghost_line(history_of(colour_only), 1, ours), "Ghost: its record ends before the first day");
    EXPECT_EQ(ghost_line(history_of(victory), 0, ours), "");
}

}  // namespace
}  // namespace zolm::test
