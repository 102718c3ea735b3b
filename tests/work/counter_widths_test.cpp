// Counters are 16 bits wide: one raised past 65535 by finished work or by a found bug
// becomes 0, as the game's arithmetic at each field's width says. (The sanitizer build
// treats a silent cut as a finding, so these wraps must be written out.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"
#include "work/thinking_testing.hpp"
#include "work/work_menu.hpp"

namespace zolm::test {
namespace {

using Draw = ScriptedRandom::Draw;
constexpr std::uint16_t kTop = 65535;

struct WrapCase {
    const char* name;
    const char* keys;  // from the work menu's first entry
    ReportKind kind;
    std::vector<Draw> draws;  // the genuine draw, then the new-bug draws
    std::vector<std::uint16_t GameState::*> wrapped;
};

const WrapCase kWrapCases[] = {
    {"MinorFeature", "xx w", ReportKind::MinorRfe, {{1, 0}, {10, 7}},
     {&GameState::implemented_minor_since_upload, &GameState::total_closed_minor_rfes,
      &GameState::actual_minor_bugs}},
    {"MajorFeature", "2xxxx w", ReportKind::MajorRfe,
     {{1, 0}, {10, 9}, {10, 9}, {10, 0}, {10, 0}, {10, 0}, {10, 0}},
     {&GameState::implemented_major_since_upload, &GameState::total_closed_major_rfes,
      &GameState::actual_minor_bugs, &GameState::actual_major_bugs}},
    {"GlobalFeature", "22xxxxxxxxxx w", ReportKind::GlobalRfe,
     {{1, 0}, {10, 9}, {10, 9}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0},
      {10, 0}},
     {&GameState::implemented_global_since_upload, &GameState::total_closed_global_rfes,
      &GameState::actual_minor_bugs, &GameState::actual_major_bugs}},
    {"MinorFix", "222xx w", ReportKind::MinorBug, {{1, 0}, {10, 0}},
     {&GameState::fixed_minor_since_upload, &GameState::total_fixed_minor,
      &GameState::db_backlog_minor_bugs}},
    {"MajorFix", "2222xxx w", ReportKind::MajorBug, {{1, 0}, {10, 9}, {10, 0}},
     {&GameState::fixed_major_since_upload, &GameState::total_fixed_major,
      &GameState::db_backlog_major_bugs, &GameState::actual_minor_bugs}},
};

class CounterWidth : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CounterWidth, FinishedWorkWrapsCountersAtTheTop) {
    const WrapCase& c = GetParam();
    start_fresh_game();
    game.minutes_left = 1000;
    game.known_reports[c.kind] = 1;
    game.actual_minor_bugs = game.actual_major_bugs = 5;  // a fix needs bugs to fix
    game.released_minor_bugs = game.released_major_bugs = 5;
    for (std::uint16_t GameState::*counter : c.wrapped) game.*counter = kTop;
    ScopedRandom random(c.draws);

    const RoutineRun run = run_routine(keys(c.keys), work_menu);

    ASSERT_FALSE(run.ended);
    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(text_from(run.waits[run.waits.size() - 2], 30, 20), "Got it!");
    for (std::uint16_t GameState::*counter : c.wrapped) EXPECT_EQ(game.*counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Work, CounterWidth, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bug found by testing while the found and backlog counts stand at the top.
TEST(CounterWidthTesting, AFoundBugWrapsFoundAndBacklog) {
    start_fresh_game();
    game.known_reports[ReportKind::MinorBug] = kTop;  // genuine, cut to 16 signed bits, is -1
    game.actual_minor_bugs = kTop;
    game.found_minor_bugs = kTop;
    game.db_backlog_minor_bugs = kTop;
    ScopedRandom random({{200, 1}});

    const RoutineRun run = run_routine(keys(" "), test_game);

    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(text_from(run.waits[0], 20, 20), "Bug...");
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], kTop + 1);
    EXPECT_EQ(game.found_minor_bugs, 0);
    EXPECT_EQ(game.db_backlog_minor_bugs, 0);
}

}  // namespace
}  // namespace zolm::test
