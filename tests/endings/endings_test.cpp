// The end screens and the summary of the whole game.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "endings/endings.hpp"
#include "game/game_state.hpp"
#include "support/scripted_backend.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Checks the summary's wording and arithmetic directly on the console, then the victory, death and
// quit screens through run_routine with scripted keys. Every test starts with 12 minor and 5 major
// bugs, the numbers from which the summary works out how many were created later. Victory and quit
// show the summary, then the credits, and end the program with status 0; the death screen returns
// to its caller, so a quit can follow it.
class Endings : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(12, 5); }
};

TEST_F(Endings, DurationOfTheGame) {
    // The cases pin a year of 364 days, a month of 30 and a week of 7, taken out in that order.
    // 403 leaves 39 after the year, 9 after the month, then 1 week and 2 days. 363 is still 12
    // months and 3 days. Larger units that come to zero are left out, as the weeks are for 400,
    // while the days are written even at 0.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0 day(s)."},
        {1, "1 day(s)."},
        {6, "6 day(s)."},
        {7, "1 week(s), 0 day(s)."},
        {10, "1 week(s), 3 day(s)."},
        {29, "4 week(s), 1 day(s)."},
        {30, "1 month(s), 0 day(s)."},
        {45, "1 month(s), 2 week(s), 1 day(s)."},
        {363, "12 month(s), 3 day(s)."},
        {364, "1 year(s), 0 day(s)."},
        {400, "1 year(s), 1 month(s), 6 day(s)."},
        {403, "1 year(s), 1 month(s), 1 week(s), 2 day(s)."},
        {728, "2 year(s), 0 day(s)."},
    };
    for (const auto& [days, text] : cases) {
        // The summary is written from the cursor on, so the screen is cleared for each case to
        // keep the duration on row 8.
        clear_screen();
        game.days_played = days;
        write_final_summary("After ");
        EXPECT_EQ(row_text(console().screen(), 8), std::string("After ") + text) << days;
        EXPECT_EQ(console().screen().cursor_row, 9) << "a line end closes it";
    }
}

TEST_F(Endings, SummaryLines) {
    GameState& g = game;
    g.total_fixed[ReportKind::MinorBug] = 3;
    g.total_fixed[ReportKind::MajorBug] = 1;
    g.total_closed_rfes[ReportKind::MinorRfe] = 4;
    g.total_closed_rfes[ReportKind::MajorRfe] = 2;
    g.total_closed_rfes[ReportKind::GlobalRfe] = 1;
    // Created bugs are those left plus those fixed minus those at the start: 13 + 3 - 12 = 4 minor
    // and 6 + 1 - 5 = 2 major.
    g.actual_bugs[ReportKind::MinorBug] = 13;
    g.actual_bugs[ReportKind::MajorBug] = 6;
    // A version below 1 is shown as "Gamma" with its hundredths, so 0.05 reads "Gamma 5"; from 1.0
    // on it is a plain number with two decimals.
    g.version = 0.05;
    g.days_played = 10;
    write_final_summary("You have quit after ");
    const char* const lines[] = {
        "You've fixed 3 minor and 1 major bugs altogether.",
        "And closed 4 minor, 2 major and 1 global RFE's altogether.",
        "",
        "However, you've started with 12 minor and 5 major bugs;",
        "4 minor and 2 major bugs were created while updates.",
        "13 minor and 6 major bugs left.",
        "Last ZOLM version: Gamma 5.",
        "You have quit after 1 week(s), 3 day(s).",
    };
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(row_text(console().screen(), row), lines[row - 1]) << row;
}

TEST_F(Endings, SummaryNumbersAtTheirWidths) {
    game.version = 1.0;
    // The count of created bugs is 10 + 0 - 12 = -2, which is printed as an unsigned 16-bit
    // number: 65536 - 2 = 65534. The major bugs are unchanged, so theirs is 5 + 0 - 5 = 0.
    game.actual_bugs[ReportKind::MinorBug] = 10;  // fewer than at the start, with nothing fixed
    write_final_summary("");
    const Screen& s = console().screen();
    EXPECT_EQ(row_text(s, 5), "65534 minor and 0 major bugs were created while updates.");
    EXPECT_EQ(row_text(s, 7), "Last ZOLM version: 1.00.");
}

TEST_F(Endings, VictoryScreen) {
    game.days_played = 1;
    // One key answers the summary and the other the credits.
    const RoutineRun run = run_routine(keys("  "), victory_screen);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    EXPECT_FALSE(run.keys_left);
    ASSERT_EQ(run.waits.size(), 2u);
    const Screen& s = run.waits[0];
    EXPECT_EQ(row_text(s, 1), "Yahoo! After your hard work, Hailcorp noticed you!");
    EXPECT_EQ(row_text(s, 2), "Next Skarok will be based on ZOLM game system!");
    EXPECT_EQ(row_text(s, 3), "Congratulations! You are victorious!");
    EXPECT_EQ(row_text(s, 4), "");
    // Three lines of congratulation and a blank one come first, so each summary line sits four
    // rows lower than when it is written alone: the version moves from row 7 to 11, the duration
    // from 8 to 12.
    EXPECT_EQ(row_text(s, 5), "You've fixed 0 minor and 0 major bugs altogether.");
    EXPECT_EQ(row_text(s, 11), "Last ZOLM version: Gamma 1.");
    EXPECT_EQ(row_text(s, 12), "You have won after 1 day(s).");
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 13);
    EXPECT_EQ(s.at(1, 1).color, 3) << "the colour chosen at the start";
    EXPECT_EQ(row_text(run.waits[1], 19).substr(10),
              "All my programs released to public are there.");
}

TEST_F(Endings, DeathThenQuitShareTheQuitSummary) {
    game.days_played = 45;
    // The three keys answer the death notice, the summary and the credits in turn.
    const RoutineRun run = run_routine(keys("   "), [] {
        death_screen();
        quit_screen();
    });
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    ASSERT_EQ(run.waits.size(), 3u);
    EXPECT_EQ(row_text(run.waits[0], 1), "Sorry... ZOLM died.");
    for (int row = 2; row <= kRows; ++row) EXPECT_EQ(row_text(run.waits[0], row), "") << row;
    EXPECT_EQ(run.waits[0].cursor_row, 2);
    // The summary starts at row 1 again, so nothing of the death notice remains above it.
    EXPECT_EQ(row_text(run.waits[1], 1), "You've fixed 0 minor and 0 major bugs altogether.");
    EXPECT_EQ(row_text(run.waits[1], 8), "You have quit after 1 month(s), 2 week(s), 1 day(s).");
    EXPECT_EQ(row_text(run.waits[1], 9), "");
}

TEST_F(Endings, DeathScreenReturnsAfterItsKey) {
    const RoutineRun run = run_routine(keys(" "), death_screen);
    // Unlike the victory and quit screens, this one hands control back instead of ending the
    // program.
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.waits.size(), 1u);
}

TEST_F(Endings, APendingScanCodeEndsTheNextWaitAtOnce) {
    // An arrow at the death notice: its second code answers the summary.
    RoutineRun run = run_routine({KeyEvent::extended(80), KeyEvent::key(' ')}, [] {
        death_screen();
        quit_screen();
    });
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    // Three screens are passed with two waits: the arrow's two codes answer the notice and the
    // summary, and the space answers the credits. The summary never has to wait, so the second
    // recorded screen is already the credits.
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(row_text(run.waits[1], 17).substr(10), "Any comments, RFE's, would be appreciated.");

    // An arrow at a summary: its second code answers the credits.
    run = run_routine({KeyEvent::extended(72)}, quit_screen);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    // A single arrow gets through both the summary and the credits, so only the summary's wait is
    // recorded.
    EXPECT_EQ(run.waits.size(), 1u);
    run = run_routine({KeyEvent::extended(75)}, victory_screen);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    EXPECT_EQ(run.waits.size(), 1u);
}

}  // namespace
}  // namespace zolm::test
