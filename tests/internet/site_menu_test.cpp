// The site menu's report database: collecting the reports waiting online.
#include "internet/site_menu.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "internet/internet_menu.hpp"
#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

using Draw = ScriptedRandom::Draw;

// Sets up reports waiting on the site, runs check_database and checks what reaches the game.
// Collected reports are added to the known ones, a drawn share of them to the false ones, and the
// two bug counts also to the database backlog; the waiting counts then go to 0. Each case gives
// the policy, the debug mode, the waiting counts and the draws expected for them. The last test
// enters through the Internet menu to see the menus close when time runs out.
struct DatabaseCase {
    const char* name;
    bool strict;
    bool debug;
    std::array<std::int32_t, 5> new_reports;  // in ReportKind order
    // A draw is a range and the value it returns. The division drops the fraction: 33 reports
    // under the welcoming policy give the range 33 / 4 = 8, here with the value 7.
    std::array<Draw, 5> false_shares;         // Random(new / d) per kind, in that order
};

class CheckDatabase : public ::testing::TestWithParam<DatabaseCase> {};

// All five false-share draws are made, each over new / d (d 2 when strict, 4 when
// welcoming); the listing shows what was collected, below the status panel.
TEST_P(CheckDatabase, CollectsTheWaitingReports) {
    const DatabaseCase& c = GetParam();
    start_fresh_game(c.debug);
    game.policy_strict = c.strict;
    game.policy_welcome = !c.strict;
    for (ReportKind kind : kAllKinds) {
        game.new_reports[kind] = c.new_reports[static_cast<int>(kind)];
        // Starting counts above 0 tell adding from overwriting.
        game.known_reports[kind] = 2;
        game.false_reports[kind] = 1;
    }
    game.db_backlog_bugs[ReportKind::MinorBug] = 5;
    game.db_backlog_bugs[ReportKind::MajorBug] = 5;
    ScopedRandom random({c.false_shares.begin(), c.false_shares.end()});

    const RoutineRun run = run_routine(keys(" "), check_database);

    EXPECT_TRUE(random->all_used());
    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    // Drawing the status panel leaves the cursor on row 2, or on row 10 with the debug lines.
    const int top = c.debug ? 10 : 2;
    const char* const texts[] = {" new minor bugs;", " new major bugs;", " new minor RFE's;",
                                 " new major RFE's;", " new global RFE's in database."};
    EXPECT_EQ(left_text(s, top), "There were:") << screen_text(s);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(left_text(s, top + 1 + i), std::to_string(c.new_reports[i]) + texts[i]);
    EXPECT_EQ(text_from(s, 45, 2), "2 hours 0 minutes left") << "the panel is drawn first";

    for (ReportKind kind : kAllKinds) {
        const int i = static_cast<int>(kind);
        EXPECT_EQ(game.known_reports[kind], 2 + c.new_reports[i]);
        // With 33 waiting and a draw of 7, known goes from 2 to 35 and false from 1 to 8.
        EXPECT_EQ(game.false_reports[kind], 1 + c.false_shares[i].value);
        EXPECT_EQ(game.new_reports[kind], 0);
    }
    // The backlog takes the full bug count, false share included: 7 waiting make it 5 + 7 = 12.
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], 5 + c.new_reports[0]);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MajorBug], 5 + c.new_reports[1]);
    EXPECT_EQ(game.minutes_left, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDatabase,
    ::testing::Values(
        DatabaseCase{"Empty",
                     true,
                     false,
                     {0, 0, 0, 0, 0},
                     {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
        DatabaseCase{"Strict",
                     true,
                     false,
                     {3, 4, 9, 0, 1},
                     {{{1, 0}, {2, 1}, {4, 3}, {0, 0}, {0, 0}}}},
        DatabaseCase{"WelcomeWithDebugLines",
                     false,
                     true,
                     {7, 8, 33, 0, 100},
                     {{{1, 0}, {2, 1}, {8, 7}, {0, 0}, {25, 24}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The check that spends the last minutes closes the site menu and the Internet menu.
TEST(SiteMenu, OverdrawnMinutesCloseTheMenus) {
    start_fresh_game();
    game.minutes_left = 30;
    ScopedRandom random({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});

    const RoutineRun run = run_routine(keys("2xx x"), internet_menu);

    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(run.keys_left);
    // The check costs 60 minutes even when fewer are left, so 30 becomes -30.
    EXPECT_EQ(game.minutes_left, -30);
}

}  // namespace
}  // namespace zolm::test
