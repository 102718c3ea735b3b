// A race in a real terminal: the ghost's line on the row below the game's screen when
// the window has one, and in the title; the screen drawn exactly around it, the line
// kept through screens that erase the window's rest; both games' figures under the
// last screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_history.hpp"
#include "app/race.hpp"
#include "app/seek.hpp"
#include "e2e/tmux_pane.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

std::string record_text(const Record& record) {
    std::string text = record_header(record.seed, record.debug_value);
    for (const KeyEvent& key : record.keys) text += record_key_line(key);
    return text;
}

// The pane's row `row` (from 1), trailing blanks cut.
std::string pane_row(TmuxPane& pane, int row) {
    std::istringstream lines(pane.text());
    std::string line;
    for (int i = 0; i < row && std::getline(lines, line); ++i) {
    }
    return line;
}

::testing::AssertionResult shows_screen(TmuxPane& pane, const Screen& model) {
    const std::string diff = pane.wait_for_screen(expected_from(model));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

TEST(RaceE2e, TheGhostBelowTheScreenAndInTheTitle) {
    const Transcript t = reference("victory.txt");
    const Record victory = record_of(t);
    const GameHistory ghost = history_of(victory);
    TmuxPane pane("./zolm --race ghost.rec\necho $? > status\n", "0\n",
                  {{"ghost.rec", record_text(victory)}});
    pane.resize(80, 26);
    const auto typed = [&](std::size_t from, std::size_t to) {
        std::string bytes;
        for (std::size_t i = from; i < to; ++i) bytes += t.keys[i].bytes;
        pane.send_bytes(bytes);
    };
    // The first morning: the line on row 26, the screen and its cursor as they are.
    const std::size_t first = ghost.days[0].key, second = ghost.days[1].key;
    typed(0, first);
    const std::string day1 = ghost_line(ghost, 1, ghost.days[0]);
    ASSERT_TRUE(TmuxPane::eventually([&] { return pane_row(pane, 26) == day1; }))
        << pane.text();
    EXPECT_TRUE(shows_screen(pane, seek(victory, first).screen));
    EXPECT_EQ(pane.title(), "zolm racing ghost.rec: " + day1);

    // In a window of 25 rows only the title says it; back at 26 the row says it again.
    pane.resize(80, 25);
    typed(first, second);
    const std::string day2 = ghost_line(ghost, 2, ghost.days[1]);
    ASSERT_TRUE(TmuxPane::eventually([&] { return pane.title() == "zolm racing ghost.rec: " + day2; }))
        << pane.title();
    EXPECT_TRUE(shows_screen(pane, seek(victory, second).screen));
    pane.resize(80, 26);
    EXPECT_TRUE(TmuxPane::eventually([&] { return pane_row(pane, 26) == day2; })) << pane.text();
    EXPECT_TRUE(shows_screen(pane, seek(victory, second).screen));

    // To the work menu and back to the day screen, which is drawn by erasing the rest
    // of the window: the line is drawn again under it.
    const auto shows = [&](const char* text) {
        return TmuxPane::eventually([&] { return pane.text().find(text) != std::string::npos; });
    };
    pane.send_bytes("wx");
    ASSERT_TRUE(shows("Fix major bug.")) << pane.text();
    pane.send_bytes("w");
    ASSERT_TRUE(shows("Think of new features")) << pane.text();
    EXPECT_TRUE(TmuxPane::eventually([&] { return pane_row(pane, 26) == day2; })) << pane.text();

    // Quitting from there: the line goes, the figures of both games come under the
    // last screen.
    pane.send_bytes("wyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    const std::string text = pane.text();
    EXPECT_EQ(text.find(day2), std::string::npos) << text;
    EXPECT_NE(text.find("The race against ghost.rec (seed 18):\n"
                        "             You          Ghost\n"
                        "Ended        quit, day 2  won, day 100\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace zolm::test
