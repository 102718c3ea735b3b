// The day screen: where the marker starts, the false-count bound, the message
// line, the rating tests after each action and the quit question.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "days/day_screen.hpp"
#include "game/game_state.hpp"
#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Plays day_screen from scripted keys and checks the screens held at the waits and the values left
// in the global game state. Tests start from a new game, preset the fields they need, and use
// ScopedRandom to fix the draws an action takes. Most scripts close with "wn": 'w' cancels the
// main menu and brings up the quit question, and 'n' makes day_screen return normally. Answering
// 'y', winning or losing ends the program instead, which shows as run.ended. Indexes into
// run.waits count menu keys, message pauses and the question alike.
const char* const kQuestion = "Are you sure want to quit? Y/N";

// Nothing happens in a thought of 51; n is still drawn.
const std::vector<ScriptedRandom::Draw> kIdleThought = {{200, 51}, {10, 0}};

class DayScreen : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(12, 5); }
    static RoutineRun day(std::vector<KeyEvent> script) {
        return run_routine(std::move(script), day_screen);
    }
};

TEST_F(DayScreen, TheFirstPass) {
    goto_xy(1, 20);
    // Filler that the day screen has to draw over. What survives on row 20 shows the exact extent
    // of the message field: columns 20 to 77 are blanked, 1 to 19 and 78 to 80 are left alone.
    write_text(std::string(80, 'X'));
    const RoutineRun run = day(keys("wn"));
    const Screen& s = run.waits.at(0);
    // The marker and "Program" end in column 9, and 35 blanks bring the panel to column 45.
    EXPECT_EQ(row_text(s, 5), "> Program" + std::string(35, ' ') + "Current date: 1996.01.28");
    EXPECT_EQ(text_at(s, 1, 7, 11), "  Internet ");
    EXPECT_EQ(text_at(s, 1, 9, 24), "  Think of new features ");
    EXPECT_EQ(text_at(s, 1, 11, 12), "  Test ZOLM ");
    EXPECT_EQ(text_at(s, 45, 2, 22), "2 hours 0 minutes left");
    EXPECT_EQ(row_text(s, 20), std::string(19, 'X') + std::string(58, ' ') + "XXX");
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 5);
}

TEST_F(DayScreen, TheMarkerStartsByTheLastMainAction) {
    const std::pair<std::uint8_t, int> cases[] = {{0, 5}, {1, 9}, {2, 11}};
    for (const auto& [last, row] : cases) {
        // The run changes the game, so each case needs a new one; last_main_action must be set
        // after this call and before the run.
        start_new_game();
        game.last_main_action = last;
        const RoutineRun run = day(keys("wn"));
        EXPECT_FALSE(run.ended);
        EXPECT_EQ(marker_row(run.waits.at(0)), row) << int(last);
        EXPECT_EQ(game.last_main_action, 0) << "cancel sets 0";
        // Cancelling the menu costs no time.
        EXPECT_EQ(game.minutes_left, 120);
    }
}

TEST_F(DayScreen, EachPassStartsOnTheEntryJustChosen) {
    ScopedRandom draws({{200, 51}, {10, 0}, {200, 150}, {200, 51}, {10, 0}, {200, 101}});
    // Think, test, think, test: 120 minutes spent.
    const RoutineRun run = day(keys("22x 2x 8x 2x "));
    EXPECT_FALSE(run.ended);
    EXPECT_FALSE(run.keys_left);
    EXPECT_TRUE(draws->all_used());
    // The passes take 3 + 1, 2 + 1, 2 + 1 and 2 + 1 waits, keys plus message, so they begin at
    // waits 0, 4, 7 and 10.
    ASSERT_EQ(run.waits.size(), 13u);
    // The first wait of each pass, and the message waits between.
    EXPECT_EQ(marker_row(run.waits[0]), 5);
    EXPECT_EQ(marker_row(run.waits[4]), 9);
    EXPECT_EQ(marker_row(run.waits[7]), 11);
    EXPECT_EQ(marker_row(run.waits[10]), 9);
    // At exactly 0 minutes the day is over: day_screen returns without another menu wait.
    EXPECT_EQ(game.minutes_left, 0);
    EXPECT_EQ(game.last_main_action, 2);
    // A test's message is on row 20 at its wait, and gone at the next pass.
    EXPECT_EQ(text_at(run.waits[6], 20, 20, 15), "What a big bug!");
    EXPECT_EQ(text_at(run.waits[7], 20, 20, 58), std::string(58, ' '));
}

TEST_F(DayScreen, TheSubMenusLeaveAClearedScreenAndTheMarkerOnTheirEntry) {
    struct Case {
        const char* keys;
        int row;
    };
    const Case cases[] = {{"88xw", 5}, {"8xw", 7}};  // Program, Internet, each cancelled
    for (const Case& k : cases) {
        start_new_game();
        // Starts the marker on row 9, so "88" reaches Program on row 5 and a single '8' reaches
        // Internet on row 7.
        game.last_main_action = 1;
        const RoutineRun run = day(keys(std::string(k.keys) + "wn"));
        EXPECT_FALSE(run.ended) << k.keys;
        // The last wait is the quit question, so the one before it is the main menu drawn after
        // the sub-menu was cancelled.
        const Screen& next_pass = run.waits.at(run.waits.size() - 2);
        EXPECT_EQ(marker_row(next_pass), k.row) << k.keys;
        EXPECT_EQ(game.last_main_action, 0) << k.keys;
        for (int row = 12; row <= kRows; ++row)
            EXPECT_EQ(row_text(next_pass, row), "") << k.keys << row;
    }
}

TEST_F(DayScreen, FalseBugCountsAreBoundByTheKnownCounts) {
    struct Case {
        std::uint16_t false_count;
        std::int32_t known;
        std::uint16_t after;
    };
    // The false count becomes the smaller of the two numbers. In the last case 70000 cut to 16
    // bits would be 4464, below 5000, and would wrongly lower the count.
    const Case cases[] = {
        {65535, 3, 3}, {10, 2, 2}, {1, 3, 1}, {3, 3, 3}, {0, 0, 0},
        {5000, 70000, 5000},  // compared as numbers, not at 16 bits
    };
    for (const Case& k : cases) {
        start_new_game();
        game.debug_mode = true;
        for (ReportKind kind : {ReportKind::MinorBug, ReportKind::MajorBug}) {
            game.false_reports[kind] = k.false_count;
            game.known_reports[kind] = k.known;
        }
        const RoutineRun run = day(keys("wn"));
        EXPECT_EQ(game.false_reports[ReportKind::MinorBug], k.after) << k.false_count;
        EXPECT_EQ(game.false_reports[ReportKind::MajorBug], k.after) << k.false_count;
        // Both kinds get the same numbers, so the panel shows one value twice, as in "3\3 false."
        const std::string shown =
            std::to_string(k.after) + "\\" + std::to_string(k.after) + " false.";
        EXPECT_EQ(text_at(run.waits.at(0), 45, 9, static_cast<int>(shown.size())), shown)
            << "bound before the panel is drawn";
    }
}

TEST_F(DayScreen, TheQuitQuestionTakesOnlyLowerCaseYAndN) {
    const RoutineRun run = day({KeyEvent::key('w'), KeyEvent::key('Y'), KeyEvent::key('N'),
                                KeyEvent::key(13), KeyEvent::extended(72), KeyEvent::key('x'),
                                KeyEvent::key('n')});
    EXPECT_FALSE(run.ended);
    EXPECT_FALSE(run.keys_left);
    ASSERT_EQ(run.waits.size(), 7u);  // the arrow's second code asks again without a wait
    // Wait 0 is the main menu; the six after it are the question, which stays up unchanged until
    // 'n' is read.
    for (std::size_t i = 1; i < 7; ++i) {
        const Screen& s = run.waits[i];
        EXPECT_EQ(row_text(s, 1), kQuestion) << i;
        for (int row = 2; row <= kRows; ++row)
            EXPECT_EQ(row_text(s, row), "") << i << " row " << row;
        EXPECT_EQ(s.cursor_column, 1);
        EXPECT_EQ(s.cursor_row, 2);
    }
    EXPECT_EQ(game.minutes_left, 120);
    // The question is left on the screen for the next call to draw over.
    EXPECT_EQ(row_text(run.screen, 1), kQuestion);
}

TEST_F(DayScreen, YesEndsWithTheQuitSummaryAndTheCredits) {
    // After 'y' one blank leaves the summary and the other the credits, hence four waits.
    const RoutineRun run = day(keys("wy  "));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 0);
    EXPECT_FALSE(run.keys_left);
    ASSERT_EQ(run.waits.size(), 4u);
    EXPECT_EQ(row_text(run.waits[2], 1), "You've fixed 0 minor and 0 major bugs altogether.");
    EXPECT_EQ(row_text(run.waits[2], 8), "You have quit after 1 day(s).");
    EXPECT_EQ(row_text(run.waits[3], 17).substr(10), "Any comments, RFE's, would be appreciated.");
}

TEST_F(DayScreen, AnActionBelowZeroMinutesEndsTheDay) {
    game.minutes_left = 20;
    game.last_main_action = 1;
    ScopedRandom draws(kIdleThought);
    const RoutineRun run = day(keys("x "));
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.waits.size(), 2u);
    // An action needs only some time left, not enough for its full cost: a thought takes 30
    // minutes, and 20 - 30 is kept as -10 rather than held at 0.
    EXPECT_EQ(game.minutes_left, -10);
}

TEST_F(DayScreen, TheRatingIsTestedAfterEveryAction) {
    enum Outcome { Continues, Victory, Defeat };
    struct Case {
        double rating;
        std::int16_t minutes;
        Outcome outcome;
    };
    // 100 or more wins and 0 or less loses, both limits included. The idle thought leaves the
    // rating as it was set, so these are the values tested.
    const Case cases[] = {
        {100, 120, Victory}, {150, 120, Victory}, {99.99, 120, Continues},
        {0, 120, Defeat},    {-3, 120, Defeat},   {0.01, 120, Continues},
        {100, 20, Victory},  // the day is over too, but the rating comes first
        {0, 20, Defeat},
    };
    for (const Case& k : cases) {
        start_new_game();
        game.rating = k.rating;
        game.minutes_left = k.minutes;
        game.last_main_action = 1;
        ScopedRandom draws(kIdleThought);
        // One script serves the three outcomes. If the day continues, 'w' and 'n' cancel and
        // answer the question, and the two blanks stay unread. After a win or a loss the same 'w'
        // and 'n' merely dismiss the closing screens, and a loss needs one blank more.
        const RoutineRun run = day(keys("x wn  "));
        const std::string what = std::to_string(k.rating) + " with " + std::to_string(k.minutes);
        switch (k.outcome) {
            case Continues:
                EXPECT_FALSE(run.ended) << what;
                // Waits 0 and 1 are the menu and the thought's message, 2 is the menu of the next
                // pass and 3 the question.
                EXPECT_EQ(row_text(run.waits.at(3), 1), kQuestion) << what;
                break;
            case Victory:
                ASSERT_TRUE(run.ended) << what;
                EXPECT_EQ(run.end.status, 0);
                ASSERT_EQ(run.waits.size(), 4u) << what;  // pass, thought, victory, credits
                EXPECT_EQ(row_text(run.waits[2], 1).substr(0, 6), "Yahoo!") << what;
                EXPECT_EQ(row_text(run.waits[2], 12), "You have won after 1 day(s).") << what;
                break;
            case Defeat:
                ASSERT_TRUE(run.ended) << what;
                // A lost game ends with status 0 too, the same as a win or a quit.
                EXPECT_EQ(run.end.status, 0);
                ASSERT_EQ(run.waits.size(), 5u) << what;  // pass, thought, death, summary, credits
                EXPECT_EQ(row_text(run.waits[2], 1), "Sorry... ZOLM died.") << what;
                EXPECT_EQ(row_text(run.waits[3], 8), "You have quit after 1 day(s).") << what;
                break;
        }
    }
}

TEST_F(DayScreen, TheGlobalIdeaOutlivesTheBlankingOfTheMessageLine) {
    game.last_main_action = 1;
    game.known_reports[ReportKind::GlobalRfe] = 3;
    game.false_reports[ReportKind::GlobalRfe] = 1;
    ScopedRandom draws({{200, 150}, {10, 0}});
    const RoutineRun run = day(keys("x wn"));
    // The 64 characters start in column 15 and end in column 78, while the next pass blanks only
    // columns 20 to 77. So "1 RFE" in columns 15 to 19 and the final "!" in column 78 remain.
    const std::string message = "1 RFE was thrown away. You've developed a new very cool feature!";
    EXPECT_EQ(row_text(run.waits.at(1), 20), std::string(14, ' ') + message);
    EXPECT_EQ(row_text(run.waits.at(2), 20),
              std::string(14, ' ') + "1 RFE" + std::string(58, ' ') + "!");
}

}  // namespace
}  // namespace zolm::test
