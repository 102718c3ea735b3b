// The night: trims of the known bug reports, new reports online, loyalty and
// rating, the calendar, and the days without working minutes.
#include <gtest/gtest.h>

#include <deque>

#include "console/console.hpp"
#include "days/end_of_day.hpp"
#include "game/game_state.hpp"
#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

using Draws = std::vector<ScriptedRandom::Draw>;

// Answers by range where a test pins rules rather than the order of the draws:
// Random(10) from `tens` (the two trims come first), Random(11) from `days`
// (225 minutes when empty), everything else 0.
class DrawsByRange : public RandomSource {
public:
    // The source registers itself here and is taken out again in the destructor, so its scope is
    // the stretch of code that draws from it. In the table loops it is made after start_new_game,
    // which leaves the queued values for the night alone.
    DrawsByRange(std::deque<std::uint16_t> tens, std::deque<std::uint16_t> days)
        : tens_(std::move(tens)), days_(std::move(days)) {
        set_random_source(this);
    }
    // Puts the source back to null before the queues go away. Two of these must not overlap: the
    // end of the first would also unhook the second.
    ~DrawsByRange() override { set_random_source(nullptr); }
    std::uint16_t draw(std::uint16_t n) override {
        std::deque<std::uint16_t>* queue = n == 10 ? &tens_ : n == 11 ? &days_ : nullptr;
        if (queue == nullptr) return 0;
        // The defaults keep a night quiet. A further Random(10) gives 0, which is not the 5 that
        // lets bug reports grow one night in ten, and Random(11) gives 10, so the new day has
        // minutes and no second night follows.
        if (queue->empty()) return n == 11 ? 10 : 0;
        const std::uint16_t v = queue->front();
        queue->pop_front();
        return v;
    }

private:
    std::deque<std::uint16_t> tens_, days_;
};

// Each test starts from a game with bugs of both kinds. The table tests call start_new_game again
// for each row, so that no counts, date or rating carry over from the row before.
class EndOfDay : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(10, 5); }
    // Runs end_of_day on the current game with one space for each night screen expected. A day
    // without minutes brings another night screen at once and needs another key, so the default of
    // 1 fits only nights that give the next day some minutes.
    RoutineRun night(std::size_t keys_needed = 1) {
        return run_routine(keys(std::string(keys_needed, ' ')), end_of_day);
    }
    // Cuts off the 44 columns left of the status panel. The row must reach the panel, because
    // substr throws when the row is shorter than 44 characters.
    static std::string panel_row(const Screen& s, int row) { return row_text(s, row).substr(44); }
};

TEST_F(EndOfDay, TheFirstNightOfANewGame) {
    game.mail_checked_today = true;
    // Each pair is the range the night must ask for and the value it gets. Rating 30 gives the
    // growth ranges: 30 / 5 = 6 for minor bugs, 30 / 10 = 3 for major bugs and minor RFE's, 30 /
    // 20 = 1 and 30 / 40 = 0 for the other two.
    ScopedRandom draws({{10, 9}, {10, 9},           // no trims
                        {6, 5}, {3, 2},             // minor and major bugs grow
                        {3, 2}, {1, 0}, {0, 0},     // RFE's: no major or global at rating 30
                        {11, 10}});                 // 225 minutes
    const RoutineRun run = night();
    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(draws->all_used());

    const GameState& g = game;
    EXPECT_EQ(g.new_reports[ReportKind::MinorBug], 5);
    EXPECT_EQ(g.new_reports[ReportKind::MajorBug], 2);
    EXPECT_EQ(g.new_reports[ReportKind::MinorRfe], 2);
    EXPECT_EQ(g.new_reports[ReportKind::MajorRfe], 0);
    EXPECT_EQ(g.new_reports[ReportKind::GlobalRfe], 0);
    // The loyalty wanes by one part in 33, 25 * 32 / 33 = 24.24, and the rating then moves a tenth
    // of the way to that new value: 30 - (30 - 24.24) / 10 = 29.42.
    EXPECT_DOUBLE_EQ(g.fan_loyalty, 24.242424242424242);
    EXPECT_DOUBLE_EQ(g.rating, 29.424242424242426);
    EXPECT_EQ(g.date_day, 29);
    EXPECT_EQ(g.minutes_left, 225);
    EXPECT_EQ(g.days_played, 2);
    EXPECT_FALSE(g.mail_checked_today);

    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    // The 16 characters of the message and 28 spaces make up the 44 columns before the panel, so
    // this also pins where the panel starts.
    EXPECT_EQ(row_text(s, 1), "The day is over." + std::string(28, ' ') + "Fan loyalty: 24.24");
    EXPECT_EQ(row_text(s, 2), std::string(44, ' ') + "3 hours 45 minutes left");
    EXPECT_EQ(panel_row(s, 3), "Current game rating: 29.4%");
    EXPECT_EQ(panel_row(s, 4), "Current ZOLM version: Gamma 1");
    EXPECT_EQ(panel_row(s, 5), "Current date: 1996.01.29");
    for (int row = 6; row <= kRows; ++row) EXPECT_EQ(row_text(s, row), "") << row;
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 2);
}

TEST_F(EndOfDay, TrimsOfTheKnownBugReports) {
    // A trim needs either fewer genuine reports (known less false) than released bugs, or a draw
    // below 4. Even then known only drops to false plus actual, and only if that is lower. With 5
    // known, 2 false and 3 actual the sum is 5 and nothing changes; with 2 actual it is 4 and
    // known becomes 4. In the last row 65535 + 3 wraps to 2.
    struct Case {
        std::int32_t known;
        std::uint16_t false_count, released, actual, r;
        std::int32_t known_after;
        const char* why;
    };
    const Case cases[] = {
        {300, 0, 100, 3, 9, 300, "300 genuine are not fewer than 100 released"},
        {99, 0, 100, 3, 9, 3, "fewer genuine than released"},
        {100, 0, 100, 3, 9, 100, "as many genuine as released"},
        {50, 0, 0, 3, 9, 50, "no released bugs"},
        {50, 0, 0, 3, 3, 3, "four nights in ten"},
        {50, 0, 0, 3, 4, 50, "r of 4 is not below 4"},
        {5, 2, 0, 3, 0, 5, "false plus actual is not below known"},
        {5, 2, 0, 2, 0, 4, "lowered to false plus actual"},
        {10, 65535, 0, 3, 0, 2, "false plus actual wraps at 16 bits"},
    };
    for (const Case& k : cases) {
        start_new_game(0, 0);
        game.rating = 5;
        game.known_reports[ReportKind::MinorBug] = k.known;
        game.false_reports[ReportKind::MinorBug] = k.false_count;
        game.released_bugs[ReportKind::MinorBug] = k.released;
        game.actual_bugs[ReportKind::MinorBug] = k.actual;
        // The first Random(10) is the minor trim under test. The 9 after it keeps the major trim
        // from applying by chance.
        DrawsByRange draws({k.r, 9}, {});
        night();
        EXPECT_EQ(game.known_reports[ReportKind::MinorBug], k.known_after) << k.why;
        EXPECT_EQ(game.false_reports[ReportKind::MinorBug], k.false_count) << k.why;
    }

    // Both lists hold 20 reports and both draws are 9, so only the released count can cause a
    // trim. The major list has 20 genuine against 30 released and drops to its 4 actual bugs,
    // while the minor list has nothing released and stays.
    start_new_game(0, 0);
    game.known_reports[ReportKind::MinorBug] = 20;
    game.known_reports[ReportKind::MajorBug] = 20;
    game.released_bugs[ReportKind::MajorBug] = 30;
    game.actual_bugs[ReportKind::MajorBug] = 4;
    DrawsByRange draws({9, 9}, {});
    night();
    EXPECT_EQ(game.known_reports[ReportKind::MajorBug], 4)
        << "the major counts trim the major list";
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], 20);
}

TEST_F(EndOfDay, GrowthSeesTheTrimmedListsAndDrawsInOrder) {
    game.known_reports[ReportKind::MinorBug] = 50;
    game.actual_bugs[ReportKind::MinorBug] = 3;
    game.released_bugs[ReportKind::MinorBug] = 3;
    // The minor trim lowers 50 to 0 false + 3 actual = 3. Three actual bugs are then not more than
    // three genuine reports, so the minor growth must first pass the Random(10) draw, and its 5 is
    // divided by 3, leaving 1.
    ScopedRandom draws({{10, 2},            // minor trim: 50 known become 3
                        {10, 9},            // major trim drawn although it applies anyway
                        {10, 5}, {6, 5},    // 3 actual, 3 genuine: one night in ten, 5 / 3
                        {3, 2},             // major bugs grow
                        {3, 1}, {1, 0}, {0, 0}, {11, 6}});
    night();
    EXPECT_TRUE(draws->all_used());
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], 3);
    EXPECT_EQ(game.new_reports[ReportKind::MinorBug], 1);
    EXPECT_EQ(game.new_reports[ReportKind::MajorBug], 2);
    EXPECT_EQ(game.new_reports[ReportKind::MinorRfe], 1);
    EXPECT_EQ(game.minutes_left, 45);
}

TEST_F(EndOfDay, WhenBugReportsGrow) {
    // Reports grow freely when both conditions hold: fewer waiting than released + 10, and more
    // actual bugs than genuine reports. Each row breaks or just meets one of them. With 8 known
    // and 4 false there are 4 genuine, fewer than the 5 actual, so they grow.
    struct Case {
        std::uint16_t actual;
        std::int32_t known;
        std::uint16_t false_count, released;
        std::int32_t waiting;
        bool grows;  // otherwise one night in ten
        const char* why;
    };
    const Case cases[] = {
        {10, 0, 0, 10, 19, true, "fewer than released + 10 waiting"},
        {10, 0, 0, 10, 20, false, "released + 10 waiting"},
        {5, 4, 0, 5, 0, true, "more actual bugs than genuine reports"},
        {5, 5, 0, 5, 0, false, "as many actual bugs as genuine reports"},
        {5, 8, 4, 5, 0, true, "false reports are not genuine"},
        {10, 0, 0, 0, 0, true, "nothing released, nothing waiting"},
        {0, 0, 0, 0, 0, false, "no bugs"},
        {3, 10, 65535, 0, 0, true, "a wrapped false count: negative genuine reports"},
    };
    for (const Case& k : cases) {
        start_new_game(0, 0);
        game.actual_bugs[ReportKind::MinorBug] = k.actual;
        game.known_reports[ReportKind::MinorBug] = k.known;
        game.false_reports[ReportKind::MinorBug] = k.false_count;
        game.released_bugs[ReportKind::MinorBug] = k.released;
        game.new_reports[ReportKind::MinorBug] = k.waiting;
        Draws script = {{10, 9}, {10, 9}};
        // The script differs by path. Free growth draws its amount at once and adds all 5;
        // otherwise a Random(10) must give 5 first, and the amount is cut to 5 / 3 = 1. A night on
        // the wrong path asks for another range than the script has next.
        if (k.grows) {
            script.push_back({6, 5});
        } else {
            script.push_back({10, 5});
            script.push_back({6, 5});
        }
        // There are no major bugs here, so they take the path of one night in ten, and the 0 stops
        // them before any amount is drawn. The RFE ranges and the minutes follow.
        script.insert(script.end(), {{10, 0}, {3, 0}, {1, 0}, {0, 0}, {11, 10}});
        ScopedRandom draws(script);
        night();
        EXPECT_TRUE(draws->all_used()) << k.why;
        EXPECT_EQ(game.new_reports[ReportKind::MinorBug], k.waiting + (k.grows ? 5 : 1)) << k.why;
    }
}

TEST_F(EndOfDay, OneNightInTen) {
    // With no actual bugs neither kind can grow freely, so both depend on their own Random(10).
    // Only a 5 counts; the rows with 4, 0 and 9 show that it is neither a threshold nor a zero
    // test.
    struct Case {
        std::uint16_t tenth;
        std::int32_t minor_added, major_added;
    };
    // Rating 60: minor bugs draw from Random(12), major from Random(6).
    const Case cases[] = {{5, 11 / 3, 5 / 2}, {4, 0, 0}, {0, 0, 0}, {9, 0, 0}};
    for (const Case& k : cases) {
        start_new_game(0, 0);
        game.rating = 60;
        Draws script = {{10, 9}, {10, 9}, {10, k.tenth}};
        // The amount is drawn only after a 5. Minor reports then get 11 / 3 = 3 and major ones 5 /
        // 2 = 2, in whole numbers.
        if (k.tenth == 5) script.push_back({12, 11});
        script.push_back({10, k.tenth});
        if (k.tenth == 5) script.push_back({6, 5});
        script.insert(script.end(), {{6, 0}, {3, 0}, {1, 0}, {11, 10}});
        ScopedRandom draws(script);
        night();
        EXPECT_TRUE(draws->all_used()) << k.tenth;
        EXPECT_EQ(game.new_reports[ReportKind::MinorBug], k.minor_added) << k.tenth;
        EXPECT_EQ(game.new_reports[ReportKind::MajorBug], k.major_added) << k.tenth;
    }
}

TEST_F(EndOfDay, GrowthByRatingAndPolicy) {
    // The ranges fit the rating divided by 5, 10, 10, 20 and 40, rounded down, with the rating
    // first cut to four fifths under the welcome policy. So 99.9 counts as 79.92 and gives 15, 7,
    // 7, 3 and 1, the same as a strict 79.9.
    struct Case {
        double rating;
        bool welcome;
        std::uint16_t n[5];  // Random(n) of minor bugs, major bugs, minor, major, global RFE's
    };
    const Case cases[] = {
        {99.9, false, {19, 9, 9, 4, 2}},
        {99.9, true, {15, 7, 7, 3, 1}},  // no global RFE's under the welcome policy
        {80, false, {16, 8, 8, 4, 2}},
        {79.9, false, {15, 7, 7, 3, 1}},  // global RFE's only from 80
        {30, true, {4, 2, 2, 1, 0}},
        {25, true, {4, 2, 2, 1, 0}},
        {12.5, true, {2, 1, 1, 0, 0}},
        {12.49, true, {1, 0, 0, 0, 0}},
        {10, false, {2, 1, 1, 0, 0}},
        {9.99, false, {1, 0, 0, 0, 0}},  // no minor-bug reports below 10
    };
    for (const Case& k : cases) {
        start_new_game(10, 5);
        game.rating = k.rating;
        // The two policy flags are separate fields and are set as opposites here.
        game.policy_strict = !k.welcome;
        game.policy_welcome = k.welcome;
        Draws script = {{10, 9}, {10, 9}};
        std::int32_t most[5];
        for (int i = 0; i < 5; ++i) {
            // Takes the highest value Random(n) can return, so the expected growth is the largest
            // possible. A range of 0 needs its own case, since 0 - 1 would become 65535 in the
            // cast.
            const std::uint16_t top = k.n[i] > 0 ? static_cast<std::uint16_t>(k.n[i] - 1) : 0;
            script.push_back({k.n[i], top});
            most[i] = top;
        }
        script.push_back({11, 10});
        ScopedRandom draws(script);
        night();
        EXPECT_TRUE(draws->all_used()) << k.rating << (k.welcome ? " welcome" : " strict");
        // This order must match both the columns of n and the order in which the night draws.
        const ReportKind order[] = {ReportKind::MinorBug, ReportKind::MajorBug,
                                    ReportKind::MinorRfe, ReportKind::MajorRfe,
                                    ReportKind::GlobalRfe};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(game.new_reports[order[i]], most[i]) << k.rating << " " << i;
    }
}

TEST_F(EndOfDay, LoyaltyAndRating) {
    // The waning comes first and the rating follows the waned loyalty, before the floor of 1 is
    // applied. From 5 and 1.0 the loyalty wanes to 0.97, the rating loses (5 - 0.97) / 10 = 0.403,
    // and only then is the loyalty put back to 1.
    struct Case {
        double rating, loyalty, rating_after, loyalty_after;
        const char* why;
    };
    const Case cases[] = {
        {30, 25, 29.424242424242426, 24.242424242424242, "the rating falls towards the loyalty"},
        {20, 80, 25.757575757575758, 77.57575757575758, "and rises towards a higher loyalty"},
        {5, 1.0, 4.596969696969698, 1.0, "the waned loyalty moves the rating, then is raised to 1"},
        {50, 1.02, 45.09890909090909, 1.0, "a loyalty waning below 1.0 stays at 1.0"},
        {0, 50, 0.09999999999999964, 1.0, "no rating: the loyalty is set to 1.0"},
        {10, -1000, 0, 1.0, "a rating below 0 becomes 0, the loyalty 1.0"},
    };
    for (const Case& k : cases) {
        start_new_game(0, 0);
        game.rating = k.rating;
        game.fan_loyalty = k.loyalty;
        DrawsByRange draws({}, {});
        night();
        EXPECT_DOUBLE_EQ(game.rating, k.rating_after) << k.why;
        EXPECT_DOUBLE_EQ(game.fan_loyalty, k.loyalty_after) << k.why;
    }
}

TEST_F(EndOfDay, Calendar) {
    // Months have 30 days: the 30th is followed by the 1st, in January as in November, and the
    // 30th of December also moves the year on.
    struct Case {
        std::uint16_t day, month, year, next_day, next_month, next_year;
    };
    const Case cases[] = {
        {28, 1, 1996, 29, 1, 1996}, {29, 1, 1996, 30, 1, 1996}, {30, 1, 1996, 1, 2, 1996},
        {30, 11, 1996, 1, 12, 1996}, {30, 12, 1996, 1, 1, 1997}, {29, 12, 1999, 30, 12, 1999},
    };
    for (const Case& k : cases) {
        start_new_game(0, 0);
        game.date_day = k.day;
        game.date_month = k.month;
        game.date_year = k.year;
        DrawsByRange draws({}, {});
        night();
        EXPECT_EQ(game.date_day, k.next_day) << k.day << "." << k.month;
        EXPECT_EQ(game.date_month, k.next_month) << k.day << "." << k.month;
        EXPECT_EQ(game.date_year, k.next_year) << k.day << "." << k.month;
    }
}

TEST_F(EndOfDay, WorkingMinutesOfTheNextDay) {
    // Minutes are (draw - 5) * 45, so 6 gives 45 and 10 gives 225. Draws of 5 and below give no
    // working time.
    const std::pair<std::uint16_t, int> cases[] = {{6, 45}, {7, 90}, {8, 135}, {9, 180}, {10, 225}};
    for (const auto& [b, minutes] : cases) {
        start_new_game(0, 0);
        DrawsByRange draws({}, {b});
        const RoutineRun run = night();
        EXPECT_EQ(run.waits.size(), 1u) << b;
        EXPECT_EQ(game.minutes_left, minutes) << b;
        EXPECT_EQ(game.days_played, 2) << b;
    }
}

TEST_F(EndOfDay, DaysWithoutMinutesPassAtOnceEachWithItsScreen) {
    // Busy, silent (0, -90, -45 minutes), busy, busy, then 45 minutes.
    DrawsByRange draws({}, {1, 5, 3, 4, 0, 2, 6});
    const RoutineRun run = night(7);
    EXPECT_FALSE(run.ended);
    // No interrupt and no key left over together mean that the seven nights used exactly seven
    // keys.
    EXPECT_FALSE(run.keys_left);
    ASSERT_EQ(run.waits.size(), 7u);
    // Draws 1, 0 and 2 show the busy message, while 5, 3 and 4 pass without it. Where it is absent
    // the row must be blank, so a message from the night before may not linger.
    const bool busy[] = {true, false, false, false, true, true, false};
    const char* const dates[] = {"1996.01.29", "1996.01.30", "1996.02.01", "1996.02.02",
                                 "1996.02.03", "1996.02.04", "1996.02.05"};
    for (std::size_t i = 0; i < 7; ++i) {
        const Screen& s = run.waits[i];
        EXPECT_EQ(row_text(s, 1).substr(0, 16), "The day is over.") << i;
        EXPECT_EQ(text_at(s, 1, 2, 44), busy[i] ? "You are too busy today..." + std::string(19, ' ')
                                                : std::string(44, ' '))
            << i;
        // Negative minutes are shown as 0 hours 0 minutes, as for the draw of 3, which stands for
        // -90.
        EXPECT_EQ(panel_row(s, 2), i < 6 ? "0 hours 0 minutes left" : "0 hours 45 minutes left")
            << i;
        EXPECT_EQ(panel_row(s, 5), std::string("Current date: ") + dates[i]) << i;
    }
    // A new game starts on day 1 and each of the seven nights adds one, including those that lead
    // to a day without work.
    EXPECT_EQ(game.days_played, 8);
    EXPECT_EQ(game.minutes_left, 45);
}

}  // namespace
}  // namespace zolm::test
