// A whole game of work through the real menus, by seed and keys, up to its summary.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

bool is_work_menu(const Screen& s) { return row_text(s, 5).find("Implement minor feature.") == 2; }

// Day 1 (seed 10, debug on): the mail brings 3 minor and 1 major bug report and 2 minor
// RFE's; two minor features, then the first step of a minor fix spends the day. Day 2:
// the fix is finished, a major fix made, and the player quits.
TEST(WorkGame, SummaryCountsTheWorkDone) {
    const std::string day1 = "g " "2xx w" "8xxx xx 222x";
    const std::string nights = "      ";
    const std::string day2 = "x" "x " "2xxx " "w" "wy  ";

    const GameRun run = play(10, 1, keys(day1 + nights + day2));

    ASSERT_EQ(run.end.status, 0);
    int completed = 0;
    const Screen* last_work_menu = nullptr;
    const Screen* first_work_menu_of_day2 = nullptr;
    for (const Screen& s : run.waits) {
        if (text_from(s, 30, 20) == "Got it!") ++completed;
        if (!is_work_menu(s) || marker_row(s) == 0) continue;
        last_work_menu = &s;
        if (first_work_menu_of_day2 == nullptr && text_from(s, 45, 5) == "Current date: 1996.01.30")
            first_work_menu_of_day2 = &s;
    }
    EXPECT_EQ(completed, 4);
    ASSERT_NE(first_work_menu_of_day2, nullptr);
    EXPECT_EQ(marker_row(*first_work_menu_of_day2), 11) << "the row chosen last, a night ago";
    ASSERT_NE(last_work_menu, nullptr);
    EXPECT_EQ(text_from(*last_work_menu, 45, 13), "Bugs: REL:25\\10; A:27\\10.");

    const Screen& summary = run.waits[run.waits.size() - 2];
    EXPECT_EQ(row_text(summary, 1), "You've fixed 1 minor and 1 major bugs altogether.")
        << screen_text(summary);
    EXPECT_EQ(row_text(summary, 2), "And closed 2 minor, 0 major and 0 global RFE's altogether.");
    // The first day's hidden counts showed A:26\11; the bugs left are the work menu's.
    EXPECT_EQ(row_text(summary, 4), "However, you've started with 26 minor and 11 major bugs;");
    EXPECT_EQ(row_text(summary, 5), "2 minor and 0 major bugs were created while updates.");
    EXPECT_EQ(row_text(summary, 6), "27 minor and 10 major bugs left.");
    EXPECT_EQ(text_from(run.waits[2], 45, 7), "Bugs: REL:26\\11; A:26\\11.");
}

}  // namespace
}  // namespace zolm::test
