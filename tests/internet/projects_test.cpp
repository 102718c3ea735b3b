// The Projects menu: policy, the two update projects, the release and the discard.
#include "internet/projects.hpp"

#include <gtest/gtest.h>

#include <string>

#include "internet/internet_menu.hpp"
#include "internet/site_menu.hpp"
#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Plays scripted keys into the Projects menu and checks the screens and the game's fields
// afterwards. In a script, 2 moves the marker down, x uses the entry, a space answers a message
// and w leaves. run_routine keeps the screen at each wait for a key, so waits[n] is what stood
// there when key n, counted from 0, was read. Each test starts from a fresh game with 120 minutes,
// rating 30 and loyalty 25. The last two tests enter from the site menu and the Internet menu to
// cover the nesting.
class Projects : public ::testing::Test {
protected:
    void SetUp() override { start_fresh_game(); }
};

TEST_F(Projects, PolicyEntryTogglesBothFlags) {
    const RoutineRun first = run_routine(keys("x w"), projects_menu);

    EXPECT_EQ(text_from(first.waits[0], 3, 8), "Change policy to \"All reports are welcome\".");
    EXPECT_EQ(text_from(first.waits[1], 30, 20), "Just few messages on site...");
    EXPECT_EQ(text_from(first.waits[2], 3, 8),
              "Change policy to \"I had to throw away many RFE's because they are simply "
              "bad.\"");
    EXPECT_FALSE(game.policy_strict);
    EXPECT_TRUE(game.policy_welcome);
    EXPECT_EQ(game.minutes_left, 105);

    // Goes on with the same game, so this second toggle restores the starting policy and takes
    // another 15 minutes.
    run_routine(keys("x w"), projects_menu);

    EXPECT_TRUE(game.policy_strict);
    EXPECT_FALSE(game.policy_welcome);
    EXPECT_EQ(game.minutes_left, 90);
}

// Every second use pays out; the first shows only the new percentage.
TEST_F(Projects, SiteUpdatePaysOutEverySecondUse) {
    const RoutineRun run = run_routine(keys("2xx w"), projects_menu);

    ASSERT_EQ(run.waits.size(), 5u);
    EXPECT_EQ(text_from(run.waits[2], 3, 10), "Update site, to show your efforts. (50%)");
    EXPECT_EQ(marker_row(run.waits[2]), 10) << "no wait for a key before the menu";
    EXPECT_EQ(text_from(run.waits[3], 30, 20), "Got it");
    EXPECT_EQ(text_from(run.waits[4], 3, 10), "Update site, to show your efforts. (0%)");
    // The figures fit a gain of twice the rating over the loyalty: 2 * 30 / 25 = 2.4 on top of 25.
    EXPECT_DOUBLE_EQ(game.fan_loyalty, 27.4);
    EXPECT_EQ(game.minutes_left, 60);
}

TEST_F(Projects, SiteUpdateGainGrowsWithRatingOverLoyalty) {
    struct Case {
        double rating;
        double loyalty;
        double after;
    };
    // With rating 10 and loyalty 50 the gain is 0.4; with 100 and 99 it would be about 2.02, but
    // the loyalty stops at 100.
    for (const Case& c : {Case{10, 50, 50.4}, Case{100, 99, 100}}) {
        start_fresh_game();
        game.rating = c.rating;
        game.fan_loyalty = c.loyalty;
        game.site_update_progress = 50;

        run_routine(keys("2x w"), projects_menu);

        EXPECT_DOUBLE_EQ(game.fan_loyalty, c.after) << "rating " << c.rating;
        EXPECT_EQ(game.site_update_progress, 0);
    }
}

// Three uses clear the screen and return to the menu at once; the fourth pays out.
TEST_F(Projects, BugDatabaseUpdatePaysOutEveryFourthUse) {
    // Four uses at 30 minutes take 120, all that a fresh game has; the larger supply keeps time
    // from running out before the last check.
    game.minutes_left = 500;
    game.db_backlog_bugs[ReportKind::MinorBug] = 10;
    game.db_backlog_bugs[ReportKind::MajorBug] = 3;

    const RoutineRun run = run_routine(keys("22xxxx w"), projects_menu);

    ASSERT_EQ(run.waits.size(), 8u);
    for (int use = 1; use <= 3; ++use) {
        const Screen& menu = run.waits[2 + use];
        EXPECT_EQ(marker_row(menu), 12) << "use " << use;
        EXPECT_EQ(text_from(menu, 3, 12),
                  "Update bug database, to keep people sure, you are working (" +
                      std::to_string(25 * use) + "%)");
    }
    EXPECT_EQ(left_text(run.waits[6], 2), "10 minor bugs;");
    EXPECT_DOUBLE_EQ(game.fan_loyalty, 26.1);
    EXPECT_EQ(game.db_update_progress, 0);
    // The pay-out empties the backlog, so the same reports are not rewarded again.
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], 0);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MajorBug], 0);
    EXPECT_EQ(game.minutes_left, 380);
}

TEST_F(Projects, CompletedBugDatabaseUpdateListsTheBacklog) {
    struct Case {
        std::uint16_t minor;
        std::uint16_t major;
        double loyalty;
        bool debug;
        double after;
        const char* loyalty_line;
    };
    // An empty backlog still completes the update but gains nothing; a backlog of 1000 shows the
    // limit of 100.
    for (const Case& c : {Case{10, 3, 25, false, 26.1, "Fan loyalty - 25.0 > 26.1"},
                          Case{0, 0, 25, false, 25, "Fan loyalty - 25.0 > 25.0"},
                          Case{1000, 0, 90, true, 100, "Fan loyalty - 90.0 > 100.0"}}) {
        start_fresh_game(c.debug);
        game.fan_loyalty = c.loyalty;
        game.db_backlog_bugs[ReportKind::MinorBug] = c.minor;
        game.db_backlog_bugs[ReportKind::MajorBug] = c.major;
        game.db_update_progress = 75;

        const RoutineRun run = run_routine(keys("22x w"), projects_menu);

        ASSERT_EQ(run.waits.size(), 5u);
        const Screen& s = run.waits[3];
        // The listing starts where drawing the status panel leaves the cursor: row 2, or row 10
        // below the debug lines.
        const int top = c.debug ? 10 : 2;
        EXPECT_EQ(left_text(s, top), std::to_string(c.minor) + " minor bugs;") << screen_text(s);
        EXPECT_EQ(left_text(s, top + 1), std::to_string(c.major) + " major bugs added.");
        EXPECT_EQ(left_text(s, top + 2), "");
        EXPECT_EQ(left_text(s, top + 3), c.loyalty_line);
        // The panel still shows 120 minutes although 90 are left at the end, because the 30 are
        // taken after it is drawn.
        EXPECT_EQ(text_from(s, 45, 2), "2 hours 0 minutes left") << "the panel is drawn first";
        EXPECT_DOUBLE_EQ(game.fan_loyalty, c.after);
        EXPECT_EQ(game.minutes_left, 90);
    }
}

// The release is an upload with its bonuses, once a game; it costs no minutes and
// draws nothing.
TEST_F(Projects, ReleaseHappensOnce) {
    game.rating = 60;
    game.fan_loyalty = 40;
    ScopedRandom random({});

    // The first two spaces answer the two pages of the upload, the second x tries the release
    // again, and the last space answers the refusal.
    const RoutineRun run = run_routine(keys("222x  x w"), projects_menu);

    ASSERT_EQ(run.waits.size(), 9u);
    EXPECT_EQ(row_text(run.waits[4], 7), "  In this version:");
    EXPECT_EQ(text_from(run.waits[4], 45, 4), "Current ZOLM version: 1.00");
    EXPECT_EQ(row_text(run.waits[5], 7), "  No problem - but people now want something special.");
    EXPECT_EQ(marker_row(run.waits[6]), 14);
    EXPECT_EQ(text_from(run.waits[7], 30, 20), "It's already released!");
    EXPECT_TRUE(game.version_1_released);
    EXPECT_EQ(game.version, 1.0);
    EXPECT_NEAR(game.rating, 60.84, 1e-9) << "one clean release bonus";
    EXPECT_EQ(game.minutes_left, 120);
}

// Only the bug reports go; a started fix stays where it was.
TEST_F(Projects, DiscardForgetsTheBugReports) {
    // Each field gets its own value for all kinds, so a discard that clears one kind or one field
    // too many is noticed.
    for (ReportKind kind : kAllKinds) {
        game.known_reports[kind] = 9;
        game.false_reports[kind] = 4;
        game.new_reports[kind] = 3;
    }
    game.db_backlog_bugs[ReportKind::MinorBug] = 6;
    game.db_backlog_bugs[ReportKind::MajorBug] = 2;
    game.progress[ReportKind::MinorBug] = 50;

    const RoutineRun run = run_routine(keys("2222x w"), projects_menu);

    EXPECT_EQ(text_from(run.waits[5], 30, 20), "Oh...");
    for (ReportKind kind : kAllKinds) {
        const bool bug = kind == ReportKind::MinorBug || kind == ReportKind::MajorBug;
        EXPECT_EQ(game.known_reports[kind], bug ? 0 : 9);
        EXPECT_EQ(game.false_reports[kind], bug ? 0 : 4);
        EXPECT_EQ(game.new_reports[kind], 3);
    }
    // The backlog is kept, so these bugs can still pay out in a database update after the reports
    // themselves are gone.
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], 6);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MajorBug], 2);
    EXPECT_EQ(game.progress[ReportKind::MinorBug], 50);
    EXPECT_EQ(game.minutes_left, 120);
}

// The marker follows the last entry used while the menu stays open, and starts on the
// first entry on every visit from the site menu.
TEST_F(Projects, MarkerRowLastsOneVisit) {
    const RoutineRun run = run_routine(keys("2x2xw2xww"), site_menu);

    ASSERT_EQ(run.waits.size(), 9u);
    EXPECT_EQ(marker_row(run.waits[2]), 8);
    EXPECT_EQ(marker_row(run.waits[4]), 10);
    // The marker stood one entry lower when Projects was opened from here; the site menu does not
    // keep it either.
    EXPECT_EQ(marker_row(run.waits[5]), 5) << "back in the site menu";
    EXPECT_EQ(marker_row(run.waits[7]), 8) << "the next visit";
}

// The action that spends the last minutes closes the Projects menu, the site menu and
// the Internet menu in turn.
TEST_F(Projects, OverdrawnMinutesCloseAllTheNestedMenus) {
    game.minutes_left = 10;

    // Three pairs of 2 and x open the site menu, open Projects and use the site update; the last x
    // is never read because no menu is left to take it.
    const RoutineRun run = run_routine(keys("2x2x2xx"), internet_menu);

    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(run.keys_left);
    // The 30 minutes are charged in full against the 10. Drawing the status panel would have
    // raised the -20 to 0, so none is drawn on the way out.
    EXPECT_EQ(game.minutes_left, -20);
    EXPECT_EQ(game.site_update_progress, 50);
}

}  // namespace
}  // namespace zolm::test
