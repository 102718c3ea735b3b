// The new game: the colour question, the introduction and the starting values.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "days/new_game.hpp"
#include "game/game_state.hpp"
#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

const char* const kQuestion = "Textcolor? (G)reen, (C)yan, G(r)ay.";

// The console and the game state outlive a single test, so both go back to their defaults before
// each one. A test that wants another starting state sets it after this, as StartingValues does.
class NewGame : public ::testing::Test {
protected:
    void SetUp() override {
        console().reset();
        game = GameState{};
    }
};

TEST_F(NewGame, TheColourQuestionRepeatsOnEveryOtherKey) {
    // Each pair is the limit a draw is asked with and the result it gives: the draw of 30 sets the
    // minor bugs, the draw of 15 the major ones.
    ScopedRandom draws({{30, 3}, {15, 1}});
    // The capitals are refused although the question prints them; only the small g, the seventh
    // key, is an answer. The blank then leaves the introduction.
    const RoutineRun run = run_routine(
        {KeyEvent::key('G'), KeyEvent::key(13), KeyEvent::extended(72), KeyEvent::key('C'),
         KeyEvent::key('R'), KeyEvent::key('x'), KeyEvent::key('g'), KeyEvent::key(' ')},
        new_game);
    // False means that the routine returned by itself, not that it was cut off at a wait with no
    // key left.
    ASSERT_FALSE(run.ended);
    // Seven keys at the question (the arrow waits once), then the introduction.
    ASSERT_EQ(run.waits.size(), 8u);
    // Wait i shows the screen before key i is taken, so waits 1 to 6 each follow a refused key.
    // The question must still stand once, on row 1, with nothing echoed below it.
    for (std::size_t i = 0; i < 7; ++i) {
        const Screen& s = run.waits[i];
        EXPECT_EQ(row_text(s, 1), kQuestion) << "wait " << i;
        for (int row = 2; row <= kRows; ++row)
            EXPECT_EQ(row_text(s, row), "") << i << " row " << row;
        EXPECT_EQ(s.cursor_column, 1);
        EXPECT_EQ(s.cursor_row, 2);
        EXPECT_EQ(s.at(1, 1).color, kDefaultColor) << "asked before any colour is chosen";
    }
    EXPECT_EQ(row_text(run.waits[7], 1).substr(0, 14), "This game is n");
}

TEST_F(NewGame, TheKeyChoosesTheColourOfEveryLaterScreen) {
    const std::pair<char, int> cases[] = {{'g', 2}, {'c', 3}, {'r', 7}};
    for (const auto& [key, color] : cases) {
        // SetUp runs once for the whole test, so each case has to clear the colour left by the one
        // before.
        console().reset();
        ScopedRandom draws({{30, 0}, {15, 0}});
        // The braces make a string of two characters, the key and a blank. With parentheses the
        // key would be taken as a count, and 'g' would give 103 blanks.
        const RoutineRun run = run_routine(keys(std::string{key, ' '}), new_game);
        ASSERT_EQ(run.waits.size(), 2u);
        EXPECT_EQ(run.waits[1].at(1, 1).color, color) << key;
        // The last character of the introduction, so the colour is checked at both ends of the
        // text.
        EXPECT_EQ(run.waits[1].at(55, 22).color, color) << key;
        EXPECT_EQ(console().text_color(), color) << key;
    }
}

TEST_F(NewGame, Introduction) {
    ScopedRandom draws({{30, 0}, {15, 0}});
    const RoutineRun run = run_routine(keys("r "), new_game);
    ASSERT_EQ(run.waits.size(), 2u);
    const Screen& s = run.waits[1];
    const char* const lines[] = {
        "This game is not very serious. No taunt or offense to ZOLM author were meant.",
        "It's just simulator of ZOLM programmer's life.",
        "As \"confirm\" key use \"X\", as \"cancel\" - \"W\". To leave program use \"w\" while",
        "in main screen. Confirmation (y/n) is required.",
        "",
        "Game is not very hard to understand - fix bugs, close RFE's.",
        "Sometimes you need to update database and site, as it slows fall of rating.",
        "People have to know you're doing something, right?",
        "Not all RFE's (Requests For Enhancement) and bugs are true... Watch out.",
        "When you fix bugs and, especially add features, be aware - new bugs can occur.",
        "Watch out fan loyalty - higher it is, slower rating falls.",
    };
    for (int row = 1; row <= 11; ++row) EXPECT_EQ(row_text(s, row), lines[row - 1]) << row;
    for (int row = 12; row <= kRows; ++row) {
        if (row != 22) {
            EXPECT_EQ(row_text(s, row), "") << row;
        }
    }
    // 39 blanks put the opening quote in column 40, and the 16 characters of the title end in
    // column 55.
    EXPECT_EQ(row_text(s, 22), std::string(39, ' ') + "\"Zarvotek\" V 1.0");
    EXPECT_EQ(s.at(40, 22).ch, '"');
    EXPECT_EQ(s.at(55, 22).ch, '0');
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 23);
    // The screen is left for the first day to clear.
    EXPECT_EQ(row_text(run.screen, 1), lines[0]);
}

TEST_F(NewGame, StartingValues) {
    game.debug_mode = true;  // set by start-up, kept
    // A value other than the default, so that a new game which reset the whole state would be
    // noticed.
    game.work_menu_row = 5;
    // Two different results, so that minor and major counts stored the wrong way round would fail.
    ScopedRandom draws({{30, 29}, {15, 14}});
    run_routine(keys("c "), new_game);
    EXPECT_TRUE(draws->all_used());
    const GameState& g = game;
    EXPECT_EQ(g.actual_bugs[ReportKind::MinorBug], 29);
    EXPECT_EQ(g.actual_bugs[ReportKind::MajorBug], 14);
    // One pair of draws fills four sets of counts: the actual, backlog, released and starting bugs
    // all begin equal.
    EXPECT_EQ(g.db_backlog_bugs[ReportKind::MinorBug], 29);
    EXPECT_EQ(g.db_backlog_bugs[ReportKind::MajorBug], 14);
    EXPECT_EQ(g.released_bugs[ReportKind::MinorBug], 29);
    EXPECT_EQ(g.released_bugs[ReportKind::MajorBug], 14);
    EXPECT_EQ(g.start_bugs[ReportKind::MinorBug], 29);
    EXPECT_EQ(g.start_bugs[ReportKind::MajorBug], 14);
    EXPECT_EQ(g.minutes_left, 120);
    EXPECT_EQ(g.rating, 30.0);
    EXPECT_EQ(g.fan_loyalty, 25.0);
    // Compared exactly, so the version has to be the same double as the literal, not a sum that
    // rounds differently.
    EXPECT_EQ(g.version, 0.01);
    EXPECT_EQ(g.date_day, 28);
    EXPECT_EQ(g.date_month, 1);
    EXPECT_EQ(g.date_year, 1996);
    EXPECT_EQ(g.days_played, 1);
    EXPECT_TRUE(g.policy_strict);
    EXPECT_FALSE(g.policy_welcome);
    EXPECT_FALSE(g.mail_checked_today);
    EXPECT_FALSE(g.version_1_released);
    EXPECT_TRUE(g.debug_mode);
    EXPECT_EQ(g.work_menu_row, 5);
    EXPECT_EQ(g.last_main_action, 0);
    for (ReportKind kind : kAllKinds) {
        EXPECT_EQ(g.known_reports[kind], 0);
        EXPECT_EQ(g.new_reports[kind], 0);
        EXPECT_EQ(g.false_reports[kind], 0);
        EXPECT_EQ(g.progress[kind], 0);
    }
    for (ReportKind kind : kBugKinds) {
        EXPECT_EQ(g.found_bugs[kind], 0);
        EXPECT_EQ(g.total_fixed[kind], 0);
    }
}

TEST_F(NewGame, NoBugsAtAllWhenBothDrawsAreZero) {
    ScopedRandom draws({{30, 0}, {15, 0}});
    run_routine(keys("c "), new_game);
    EXPECT_TRUE(draws->all_used());
    // Zero is a valid draw and is stored as it is, with no minimum applied.
    for (ReportKind kind : kBugKinds) {
        EXPECT_EQ(game.actual_bugs[kind], 0);
        EXPECT_EQ(game.released_bugs[kind], 0);
        EXPECT_EQ(game.db_backlog_bugs[kind], 0);
        EXPECT_EQ(game.start_bugs[kind], 0);
    }
}

TEST_F(NewGame, TheBugCountsAreDrawnAfterTheIntroduction) {
    ScopedRandom draws({});
    // The g answers the question and the keys run out at the introduction's wait. The run ends
    // there, so a draw made any earlier would show up in asked().
    const RoutineRun run = run_routine(keys("g"), new_game);  // no key for the introduction
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(draws->asked().empty());
}

}  // namespace
}  // namespace zolm::test
