// The Internet menu and the day's mail.
#include "internet/internet_menu.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

using Draw = ScriptedRandom::Draw;

class InternetMenu : public ::testing::Test {
protected:
    void SetUp() override { start_fresh_game(); }
};

struct MailCase {
    const char* name;
    double rating;
    std::uint16_t released_minor;
    std::uint16_t released_major;
    std::int32_t known_minor;
    std::uint16_t false_minor;
    std::vector<Draw> draws;          // the counts' draws, in kind order; the spam draw follows
    std::array<std::uint16_t, 5> counts;  // in ReportKind order
};

class Mail : public InternetMenu, public ::testing::WithParamInterface<MailCase> {};

// Bug mail is drawn only while the released version holds more bugs than the genuine
// known reports; RFE mail always; every range grows with the rating.
TEST_P(Mail, BringsReportsByTheCountRules) {
    const MailCase& c = GetParam();
    game.rating = c.rating;
    game.released_bugs[ReportKind::MinorBug] = c.released_minor;
    game.released_bugs[ReportKind::MajorBug] = c.released_major;
    game.known_reports[ReportKind::MinorBug] = c.known_minor;
    game.false_reports[ReportKind::MinorBug] = c.false_minor;
    std::vector<Draw> draws = c.draws;
    draws.push_back({3, 1});
    ScopedRandom random(draws);

    const RoutineRun run = run_routine(keys(" "), check_mail);

    EXPECT_TRUE(random->all_used());
    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    const char* const texts[] = {" minor bugs;", " major bugs;", " minor RFE's;", " major RFE's;",
                                 " global RFE's in letters."};
    EXPECT_EQ(row_text(s, 5), "There were:") << screen_text(s);
    for (ReportKind kind : kAllKinds) {
        const int i = static_cast<int>(kind);
        EXPECT_EQ(row_text(s, 6 + i), std::to_string(c.counts[i]) + texts[i]);
    }
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], c.known_minor + c.counts[0]);
    EXPECT_EQ(game.known_reports[ReportKind::MajorBug], c.counts[1]);
    EXPECT_EQ(game.known_reports[ReportKind::MinorRfe], c.counts[2]);
    EXPECT_EQ(game.known_reports[ReportKind::MajorRfe], c.counts[3]);
    EXPECT_EQ(game.known_reports[ReportKind::GlobalRfe], c.counts[4]);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], c.counts[0]);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MajorBug], c.counts[1]);
    EXPECT_EQ(game.minutes_left, 90);
    EXPECT_TRUE(game.mail_checked_today);
}

INSTANTIATE_TEST_SUITE_P(
    CountRules, Mail,
    ::testing::Values(
        MailCase{"BugsBehindTheRelease", 30, 5, 3, 0, 0,
                 {{5, 4}, {3, 2}, {5, 3}, {2, 1}, {1, 0}}, {4, 2, 3, 1, 0}},
        MailCase{"NothingReleased", 30, 0, 0, 0, 0, {{5, 3}, {2, 1}, {1, 0}}, {0, 0, 3, 1, 0}},
        MailCase{"FewerGenuineThanReleased", 30, 5, 0, 3, 1, {{5, 4}, {5, 0}, {2, 0}, {1, 0}},
                 {4, 0, 0, 0, 0}},
        MailCase{"AsManyGenuineAsReleased", 30, 5, 0, 5, 0, {{5, 0}, {2, 0}, {1, 0}},
                 {0, 0, 0, 0, 0}},
        // More false than known wraps the genuine count to 65533.
        MailCase{"FalseAboveKnown", 30, 5, 0, 0, 3, {{5, 0}, {2, 0}, {1, 0}}, {0, 0, 0, 0, 0}},
        MailCase{"LowRating", 5.9, 5, 3, 0, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                 {0, 0, 0, 0, 0}},
        MailCase{"TopRating", 100, 5, 3, 0, 0, {{16, 15}, {10, 9}, {16, 15}, {8, 7}, {4, 3}},
                 {15, 9, 15, 7, 3}},
        MailCase{"JustBelowTop", 99.99, 5, 3, 0, 0, {{16, 0}, {9, 0}, {16, 0}, {8, 0}, {3, 0}},
                 {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The spam draw is repeated until it is not 0; a 2 costs another 30 minutes.
TEST_F(InternetMenu, SpamDayCostsAnotherHalfHour) {
    struct Case {
        std::vector<std::uint16_t> spam;
        bool spam_day;
    };
    for (const Case& c : {Case{{1}, false}, Case{{0, 0, 2}, true}, Case{{0, 1}, false}}) {
        start_fresh_game();
        game.rating = 5;
        std::vector<Draw> draws = {{0, 0}, {0, 0}, {0, 0}};
        for (std::uint16_t v : c.spam) draws.push_back({3, v});
        ScopedRandom random(draws);

        const RoutineRun run = run_routine(keys(" "), check_mail);

        EXPECT_TRUE(random->all_used());
        const Screen& s = run.waits[0];
        EXPECT_EQ(game.minutes_left, c.spam_day ? 60 : 90);
        EXPECT_EQ(row_text(s, 5), c.spam_day ? "You've spent another 30 minutes to clear all "
                                               "this useless spam..."
                                             : "There were:");
        EXPECT_EQ(row_text(s, c.spam_day ? 11 : 10), "0 global RFE's in letters.");
    }
}

// A second reading on the same day is refused over the menu screen, costs nothing and
// changes nothing, but takes the same draws as a reading.
TEST_F(InternetMenu, SecondMailOfTheDayIsRefused) {
    game.mail_checked_today = true;
    game.released_bugs[ReportKind::MinorBug] = 5;
    game.released_bugs[ReportKind::MajorBug] = 3;
    ScopedRandom random({{5, 4}, {3, 2}, {5, 3}, {2, 1}, {1, 0}, {3, 0}, {3, 2}});

    const RoutineRun run = run_routine(keys("x w"), internet_menu);

    EXPECT_TRUE(random->all_used());
    ASSERT_EQ(run.waits.size(), 3u);
    EXPECT_EQ(text_from(run.waits[1], 30, 20), "You've already checked mail today!");
    EXPECT_EQ(row_text(run.waits[1], 5).substr(0, 13), "  Check mail.");
    EXPECT_EQ(game.minutes_left, 120);
    for (ReportKind kind : kAllKinds) EXPECT_EQ(game.known_reports[kind], 0);
    EXPECT_EQ(game.db_backlog_bugs[ReportKind::MinorBug], 0);
    EXPECT_TRUE(game.mail_checked_today);
}

TEST_F(InternetMenu, OverdrawnMinutesCloseTheMenu) {
    game.minutes_left = 40;
    game.rating = 5;
    ScopedRandom random({{0, 0}, {0, 0}, {0, 0}, {3, 2}});

    const RoutineRun run = run_routine(keys("x x"), internet_menu);

    EXPECT_TRUE(run.keys_left);
    EXPECT_EQ(game.minutes_left, -20);
}

// The entry with the web address ends before column 45, so the status panel's hidden
// counts on the same row stay whole.
TEST_F(InternetMenu, SiteEntryLeavesThePanelWhole) {
    EXPECT_LE(std::string(kSiteAddress).size(), 33u);
    start_fresh_game(true);

    const RoutineRun run = run_routine(keys("w"), internet_menu);

    const Screen& s = run.waits[0];
    EXPECT_EQ(left_text(s, 7), std::string("  Go to \"") + kSiteAddress + "\".");
    EXPECT_EQ(text_from(s, 45, 7), "Bugs: REL:0\\0; A:0\\0.");
}

// Reaching 100 does not end anything here: the menu stays open after the upload.
TEST_F(InternetMenu, StaysOpenAfterAnUploadReachesTheTop) {
    game.implemented_since_upload[ReportKind::GlobalRfe] = 12;

    const RoutineRun run = run_routine(keys("22x w"), internet_menu);

    ASSERT_EQ(run.waits.size(), 5u);
    EXPECT_EQ(row_text(run.waits[3], 11), "  Rating - 30.0 > 100.0");
    EXPECT_EQ(marker_row(run.waits[4]), 5) << screen_text(run.waits[4]);
    EXPECT_EQ(game.rating, 100);
}

}  // namespace
}  // namespace zolm::test
