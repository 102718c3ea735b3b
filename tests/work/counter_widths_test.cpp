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
    std::vector<ReportKind> new_bugs;  // the bug kinds the new-bug draws add to
};

const WrapCase kWrapCases[] = {
    {"MinorFeature", "xx w", ReportKind::MinorRfe, {{1, 0}, {10, 7}}, {ReportKind::MinorBug}},
    {"MajorFeature", "2xxxx w", ReportKind::MajorRfe,
     {{1, 0}, {10, 9}, {10, 9}, {10, 0}, {10, 0}, {10, 0}, {10, 0}},
     {ReportKind::MinorBug, ReportKind::MajorBug}},
    {"GlobalFeature", "22xxxxxxxxxx w", ReportKind::GlobalRfe,
     {{1, 0}, {10, 9}, {10, 9}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0},
      {10, 0}},
     {ReportKind::MinorBug, ReportKind::MajorBug}},
    {"MinorFix", "222xx w", ReportKind::MinorBug, {{1, 0}, {10, 0}}, {}},
    {"MajorFix", "2222xxx w", ReportKind::MajorBug, {{1, 0}, {10, 9}, {10, 0}},
     {ReportKind::MinorBug}},
};

// The counters that finished work of the case's kind raises by one.
std::vector<std::uint16_t*> raised_counters(const WrapCase& c) {
    std::vector<std::uint16_t*> counters;
    if (is_bug(c.kind)) {
        counters = {&game.fixed_since_upload[c.kind], &game.total_fixed[c.kind],
                    &game.db_backlog_bugs[c.kind]};
    } else {
        counters = {&game.implemented_since_upload[c.kind], &game.total_closed_rfes[c.kind]};
    }
    for (ReportKind kind : c.new_bugs) counters.push_back(&game.actual_bugs[kind]);
    return counters;
}

class CounterWidth : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CounterWidth, FinishedWorkWrapsCountersAtTheTop) {
    const WrapCase& c = GetParam();
    start_fresh_game();
    game.minutes_left = 1000;
    game.known_reports[c.kind] = 1;
    for (ReportKind kind : kBugKinds) {
        game.actual_bugs[kind] = 5;  // a fix needs bugs to fix
        game.released_bugs[kind] = 5;
    }
    for (std::uint16_t* counter : raised_counters(c)) *counter = kTop;
    ScopedRandom random(c.draws);

    const RoutineRun run = run_routine(keys(c.keys), work_menu);

    ASSERT_FALSE(run.ended);
    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(text_from(run.waits[run.waits.size() - 2], 30, 20), "Got it!");
    for (std::uint16_t* counter : raised_counters(c)) EXPECT_EQ(*counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Work, CounterWidth, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bug found by testing while the found and backlog counts stand at the top.
TEST(CounterWidthTesting, AFoundBugWrapsFoundAndBacklog) {
    start_fresh_game();
    game.known_reports[ReportKind::MinorBug] = kTop;  // genuine, cut to 16 signed bits, is -1
    game.actual_bugs[ReportKind::MinorBug] = kTop;
    game.found_bugs[ReportKind::MinorBug] = kTop;
    game.db_backlog_bugs[ReportKind::MinorBug] = kTop;
    ScopedRandom random({{200, 1}});

    const RoutineRun run = run_routine(keys(" "), test_game);

    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(text_from(run.waits[0], 20, 20), "Bug...");
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], kTop + 1);
    EXPECT_EQ(game.found_bugs[ReportKind::MinorBug], 0);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], 0);
}

}  // namespace
}  // namespace zolm::test
