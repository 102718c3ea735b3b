// Thinking of new features and testing: the bands of the draw, the reports
// thrown away, the bugs found, and the messages on row 20.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"
#include "work/thinking_testing.hpp"

namespace zolm::test {
namespace {

// Runs the thinking routine against a scripted random source and one scripted key, then lets each
// test read the global game and the screen captured at the wait. SetUp runs once per test, so a
// test that loops over cases must start a new game for each one.
class Thinking : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(12, 5); }
    // r answers the draw over 200 that picks the band, and n the draw over 10 that bears on how
    // many false reports go.
    static RoutineRun think(std::uint16_t r, std::uint16_t n) {
        ScopedRandom draws({{200, r}, {10, n}});
        RoutineRun run = run_routine(keys(" "), think_of_new_features);
        // Both draws must be consumed even for r = 51, which yields no idea. EXPECT is used
        // because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(draws->all_used());
        EXPECT_FALSE(run.ended);
        EXPECT_EQ(run.waits.size(), 1u);
        return run;
    }
};

TEST_F(Thinking, TheDrawChoosesTheKind) {
    struct Case {
        std::uint16_t r;
        int minor, major, global;  // known RFE's added
        int column;                 // where the message starts, 0 for none
        const char* message;
    };
    // The rows sit on the band edges: 1 to 50 is minor, 51 alone gives nothing, 52 to 149 is major
    // and 150 to 199 is global.
    const Case cases[] = {
        {1, 1, 0, 0, 20, "New idea..."},
        {50, 1, 0, 0, 20, "New idea..."},
        {51, 0, 0, 0, 0, ""},
        {52, 0, 1, 0, 20, "You've developed a new feature!"},
        {149, 0, 1, 0, 20, "You've developed a new feature!"},
        {150, 0, 0, 1, 15, "You've developed a new very cool feature!"},
        {199, 0, 0, 1, 15, "You've developed a new very cool feature!"},
    };
    for (const Case& k : cases) {
        // Without this reset the counts and minutes would carry over, and the second row would see
        // 60 minutes left instead of 90.
        start_new_game(12, 5);
        const RoutineRun run = think(k.r, 9);
        EXPECT_EQ(game.known_reports[ReportKind::MinorRfe], k.minor) << k.r;
        EXPECT_EQ(game.known_reports[ReportKind::MajorRfe], k.major) << k.r;
        EXPECT_EQ(game.known_reports[ReportKind::GlobalRfe], k.global) << k.r;
        EXPECT_EQ(game.minutes_left, 90) << k.r;
        // Columns count from 1, so a message at column 20 has 19 blanks before it. Column 0 stands
        // for a row that must stay empty.
        const std::string expected =
            k.column == 0 ? ""
                          : std::string(static_cast<std::size_t>(k.column - 1), ' ') + k.message;
        EXPECT_EQ(row_text(run.waits[0], 20), expected) << k.r;
        for (ReportKind kind : kAllKinds)
            EXPECT_EQ(game.false_reports[kind], 0) << "always genuine";
    }
}

TEST_F(Thinking, TheDrawIsRepeatedUntilItIsNotZeroThenNIsDrawn) {
    // The order matters: both zeros are rejected before 52 is accepted, and the draw over 10 is
    // made once, after that.
    ScopedRandom draws({{200, 0}, {200, 0}, {200, 52}, {10, 3}});
    run_routine(keys(" "), think_of_new_features);
    EXPECT_TRUE(draws->all_used());
    EXPECT_EQ(game.known_reports[ReportKind::MajorRfe], 1);
}

// The new idea is counted before false reports are taken off. With 0 known and 3 false, 0 + 1 - 3
// stops at 0; taking them off first would leave 1. With 10 known, 10 false and 4 thrown away,
// known becomes 10 + 1 - 4 = 7 and false 6.
TEST_F(Thinking, FalseRfesThrownAway) {
    struct Case {
        std::uint16_t r, n;
        ReportKind kind;
        std::int32_t known;
        std::uint16_t false_count;
        std::int32_t known_after;
        std::uint16_t false_after;
        // Minor and major texts carry five more blanks because they start at column 20, while
        // global ones start at column 15.
        const char* row20;  // from column 15
    };
    const Case cases[] = {
        {10, 5, ReportKind::MinorRfe, 5, 2, 4, 0,
         "     2 RFE was thrown away. New idea..."},
        {10, 0, ReportKind::MinorRfe, 5, 2, 6, 2, "     New idea..."},
        {10, 9, ReportKind::MinorRfe, 7, 3, 5, 0, "     3 RFE was thrown away. New idea..."},
        {10, 5, ReportKind::MinorRfe, 0, 3, 0, 0,  // more false than known: known stops at 0
         "     3 RFE was thrown away. New idea..."},
        {100, 1, ReportKind::MajorRfe, 4, 4, 5, 4, "     You've developed a new feature!"},
        {100, 9, ReportKind::MajorRfe, 10, 10, 7, 6,
         "     4 RFE was thrown away. You've developed a new feature!"},
        {100, 9, ReportKind::MajorRfe, 3, 1, 3, 0,
         "     1 RFE was thrown away. You've developed a new feature!"},
        {150, 9, ReportKind::GlobalRfe, 3, 1, 3, 0,
         "1 RFE was thrown away. You've developed a new very cool feature!"},
        {150, 9, ReportKind::GlobalRfe, 3, 2, 3, 1,  // at most one
         "1 RFE was thrown away. You've developed a new very cool feature!"},
        {150, 9, ReportKind::GlobalRfe, 3, 0, 4, 0, "You've developed a new very cool feature!"},
    };
    for (const Case& k : cases) {
        start_new_game(12, 5);
        game.known_reports[k.kind] = k.known;
        game.false_reports[k.kind] = k.false_count;
        const RoutineRun run = think(k.r, k.n);
        EXPECT_EQ(game.known_reports[k.kind], k.known_after) << k.r << "/" << k.n;
        EXPECT_EQ(game.false_reports[k.kind], k.false_after) << k.r << "/" << k.n;
        EXPECT_EQ(row_text(run.waits[0], 20), std::string(14, ' ') + k.row20) << k.r << "/" << k.n;
    }
}

TEST_F(Thinking, TheCursorAfterEachKindOfIdea) {
    const std::pair<std::uint16_t, int> cases[] = {{10, 21}, {100, 21}, {150, 21}};
    for (const auto& [r, row] : cases) {
        start_new_game();
        const Screen s = think(r, 0).waits[0];  // a copy: the run is gone after this line
        EXPECT_EQ(s.cursor_column, 1) << r;
        EXPECT_EQ(s.cursor_row, row) << r;
    }
    // A minor idea runs to column 52 with its 11 blanks, and writes them.
    start_new_game();
    // The routine overwrites row 20 without clearing it. The marks fill columns 20 to 59, the
    // message takes 20 to 30 and its blanks 31 to 41, so 18 marks survive.
    goto_xy(20, 20);
    write_text(std::string(40, '#'));
    EXPECT_EQ(row_text(think(10, 0).waits[0], 20),
              std::string(19, ' ') + "New idea..." + std::string(11, ' ') + std::string(18, '#'));
}

// The full 30 minutes are charged even when the draw brings no idea, and the minutes may go below
// zero.
TEST_F(Thinking, StartedWith20MinutesItLeavesMinus10) {
    game.minutes_left = 20;
    think(51, 0);
    EXPECT_EQ(game.minutes_left, -10);
}

class Testing : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(0, 0); }
};

// Genuine means known less false. After any throw-away, a bug is found in these rows only if the
// genuine count is below the actual one. With 5 actual, 3 known and 1 false, the throw-away leaves
// 2 known and 0 false; 2 is below 5, so known returns to 3 and found and backlog each gain one.
TEST_F(Testing, Table) {
    struct Case {
        std::uint16_t r;
        std::uint16_t actual;
        std::int32_t known;
        std::uint16_t false_count, found;
        std::int32_t known_after;
        // The backlog is compared directly with this value, which relies on a new game starting it
        // at 0.
        std::uint16_t false_after, found_after, backlog_added;
        const char* row20;  // from column 20
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0, "Looks like, no bugs..."},
        {100, 0, 2, 0, 0, 1, 0, 0, 0, "1 bug report was thrown away. Looks like, no bugs..."},
        {100, 0, 2, 2, 0, 1, 1, 0, 0, "1 bug report was thrown away. Looks like, no bugs..."},
        {100, 0, 0, 0, 1, 0, 0, 0, 0, "1 bug report was thrown away. Looks like, no bugs..."},
        {100, 5, 5, 0, 0, 5, 0, 0, 0, "Looks like, no bugs..."},
        {100, 5, 3, 1, 0, 3, 0, 1, 1, "1 bug report was thrown away. Bug..."},
        {100, 5, 4, 0, 0, 5, 0, 1, 1, "Bug..."},
        // Too many found: lowered twice (to the known, then to the actual count) ...
        {100, 2, 1, 0, 4, 1, 0, 3, 1, "1 bug report was thrown away. Bug..."},
        // ... or once, when known is not below found after the throw-away.
        {100, 2, 5, 0, 4, 4, 0, 3, 0, "1 bug report was thrown away. Looks like, no bugs..."},
        // The genuine count is cut to signed 16 bits: 65539 known are read as 3.
        {100, 5, 65540, 0, 0, 65540, 0, 1, 1, "1 bug report was thrown away. Bug..."},
        {101, 0, 0, 0, 0, 0, 0, 0, 0, "Wow, great code this time."},
        {199, 5, 4, 0, 0, 5, 0, 1, 1, "What a big bug!"},
        {150, 3, 3, 1, 0, 3, 0, 1, 1, "1 bug report was thrown away. What a big bug!"},
    };
    for (const Case& k : cases) {
        start_new_game(0, 0);
        // Draws up to 100 test for minor bugs and higher ones for major bugs; the rows at 100 and
        // 101 pin that edge.
        const bool minor = k.r <= 100;
        const ReportKind kind = minor ? ReportKind::MinorBug : ReportKind::MajorBug;
        const ReportKind other = minor ? ReportKind::MajorBug : ReportKind::MinorBug;
        game.actual_bugs[kind] = k.actual;
        game.found_bugs[kind] = k.found;
        game.known_reports[kind] = k.known;
        game.false_reports[kind] = k.false_count;
        ScopedRandom draws({{200, k.r}});
        const RoutineRun run = run_routine(keys(" "), test_game);
        EXPECT_TRUE(draws->all_used());
        // Many rows share r = 100, so the expected text is added to tell failures apart.
        const std::string what = std::to_string(k.r) + ": " + k.row20;
        EXPECT_EQ(game.known_reports[kind], k.known_after) << what;
        EXPECT_EQ(game.false_reports[kind], k.false_after) << what;
        EXPECT_EQ(game.found_bugs[kind], k.found_after) << what;
        EXPECT_EQ(game.db_backlog_bugs[kind], k.backlog_added) << what;
        // The other kind must be untouched, whichever band the draw falls in.
        EXPECT_EQ(game.known_reports[other], 0) << what;
        EXPECT_EQ(game.found_bugs[other], 0) << what;
        EXPECT_EQ(game.db_backlog_bugs[other], 0) << what;
        EXPECT_EQ(game.minutes_left, 90);
        // This stops the test on a wrong count, since the next lines index the first wait.
        ASSERT_EQ(run.waits.size(), 1u);
        EXPECT_EQ(row_text(run.waits[0], 20), std::string(19, ' ') + k.row20) << what;
        EXPECT_EQ(run.waits[0].cursor_row, 21);
        EXPECT_EQ(run.waits[0].cursor_column, 1);
    }
}

TEST_F(Testing, TheDrawIsRepeatedUntilItIsNotZero) {
    game.actual_bugs[ReportKind::MinorBug] = 1;
    game.minutes_left = 20;
    // Testing takes just this one accepted draw, with no draw over 10 after it. 100 is still in
    // the minor band, so the single actual bug becomes known.
    ScopedRandom draws({{200, 0}, {200, 0}, {200, 100}});
    run_routine(keys(" "), test_game);
    EXPECT_TRUE(draws->all_used());
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], 1);
    // Redraws cost no time: 20 - 30 gives -10, one charge for the whole run.
    EXPECT_EQ(game.minutes_left, -10);
}

}  // namespace
}  // namespace zolm::test
