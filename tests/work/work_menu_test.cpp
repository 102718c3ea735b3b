// The work menu: work steps, the hidden genuine draw, completions and their new bugs.
#include "work/work_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

using Draw = ScriptedRandom::Draw;

class WorkMenu : public ::testing::Test {
protected:
    void SetUp() override { start_fresh_game(); }
};

std::vector<Draw> tens(std::vector<std::uint16_t> values) {
    std::vector<Draw> draws;
    for (std::uint16_t v : values) draws.push_back({10, v});
    return draws;
}

// The kind's line of the knowledge panel, which the menu draws at (45, 7).
int panel_row(ReportKind kind) {
    switch (kind) {
        case ReportKind::MinorRfe: return 7;
        case ReportKind::MajorRfe: return 8;
        case ReportKind::GlobalRfe: return 9;
        case ReportKind::MinorBug: return 10;
        case ReportKind::MajorBug: return 11;
    }
    return 0;
}

struct EntryCase {
    const char* name;
    int entry;
    ReportKind kind;
    int minutes;
    int step;
    int steps;
    int completion_draws;  // Random(10) draws of the new bugs
};

const EntryCase kEntryCases[] = {
    {"MinorFeature", 1, ReportKind::MinorRfe, 15, 50, 2, 1},
    {"MajorFeature", 2, ReportKind::MajorRfe, 30, 25, 4, 6},
    {"GlobalFeature", 3, ReportKind::GlobalRfe, 30, 10, 10, 10},
    {"MinorBug", 4, ReportKind::MinorBug, 30, 50, 2, 1},
    {"MajorBug", 5, ReportKind::MajorBug, 45, 34, 3, 2},
};

// Finished work of `kind`: since the last upload, and in the whole game.
std::uint16_t done_since_upload(ReportKind kind) {
    return is_bug(kind) ? game.fixed_since_upload[kind] : game.implemented_since_upload[kind];
}
std::uint16_t done_in_game(ReportKind kind) {
    return is_bug(kind) ? game.total_fixed[kind] : game.total_closed_rfes[kind];
}

class WorkMenuEntry : public WorkMenu, public ::testing::WithParamInterface<EntryCase> {};

// One genuine item worked on from 0 % to completion: the minutes of every step, the
// percentages between, one genuine draw at the start and "Got it!" at the end.
TEST_P(WorkMenuEntry, WorksAnItemToCompletion) {
    const EntryCase& c = GetParam();
    game.minutes_left = 1000;
    game.known_reports[c.kind] = 1;
    for (ReportKind kind : kBugKinds) {
        game.actual_bugs[kind] = 5;
        game.released_bugs[kind] = 5;
    }
    std::vector<Draw> draws = {{1, 0}};
    for (Draw d : tens(std::vector<std::uint16_t>(c.completion_draws, 0))) draws.push_back(d);
    ScopedRandom random(draws);

    const std::string script = std::string(c.entry - 1, '2') + std::string(c.steps, 'x') + " w";
    const RoutineRun run = run_routine(keys(script), work_menu);

    ASSERT_FALSE(run.ended);
    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(game.minutes_left, 1000 - c.steps * c.minutes);
    const std::size_t first_step = c.entry - 1;
    ASSERT_EQ(run.waits.size(), first_step + c.steps + 2) << "a wait only after completion";
    for (int done = 1; done < c.steps; ++done) {
        const Screen& menu = run.waits[first_step + done];
        const std::string percent = "(" + std::to_string(done * c.step) + "%)";
        EXPECT_NE(text_from(menu, 45, panel_row(c.kind)).find(percent), std::string::npos)
            << "after step " << done << "\n" << screen_text(menu);
    }
    EXPECT_EQ(text_from(run.waits[first_step + c.steps], 30, 20), "Got it!");
    EXPECT_EQ(game.progress[c.kind], 0);
    EXPECT_EQ(game.known_reports[c.kind], 0);
    for (ReportKind kind : kAllKinds) {
        EXPECT_EQ(done_since_upload(kind), kind == c.kind ? 1 : 0) << static_cast<int>(kind);
        EXPECT_EQ(done_in_game(kind), kind == c.kind ? 1 : 0) << static_cast<int>(kind);
    }
    EXPECT_EQ(game.work_menu_row, 5 + 2 * (c.entry - 1));
}

INSTANTIATE_TEST_SUITE_P(Entries, WorkMenuEntry, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct GenuineCase {
    const char* name;
    std::int32_t known;
    std::uint16_t false_count;
    Draw draw;
    bool genuine;
};

class GenuineDraw : public WorkMenu, public ::testing::WithParamInterface<GenuineCase> {};

// The draw over the known reports is compared whole with the false count.
TEST_P(GenuineDraw, DecidesTheNewItem) {
    const GenuineCase& c = GetParam();
    game.known_reports[ReportKind::MajorRfe] = c.known;
    game.false_reports[ReportKind::MajorRfe] = c.false_count;
    game.task_genuine[ReportKind::MajorRfe] = !c.genuine;
    game.work_menu_row = 7;
    ScopedRandom random({c.draw});

    run_routine(keys("xw"), work_menu);

    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(game.task_genuine[ReportKind::MajorRfe], c.genuine);
    EXPECT_EQ(game.progress[ReportKind::MajorRfe], 25);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenuineDraw,
    ::testing::Values(GenuineCase{"NoFalseReports", 3, 0, {3, 0}, true},
                      GenuineCase{"AllFalse", 3, 3, {3, 2}, false},
                      GenuineCase{"DrawEqualToFalseCount", 3, 1, {3, 1}, true},
                      GenuineCase{"DrawBelowFalseCount", 3, 1, {3, 0}, false},
                      // 290 cut to 8 bits would be 34, below the 280 false reports.
                      GenuineCase{"LongListAboveFalse", 300, 280, {300, 290}, true},
                      GenuineCase{"LongListBelowFalse", 300, 280, {300, 279}, false},
                      GenuineCase{"KnownTakenAt16Bits", 65536 + 300, 280, {300, 290}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FixCase {
    const char* name;
    ReportKind kind;
    std::uint16_t actual;
    std::uint16_t released;
    std::uint16_t found;
    bool genuine;
    std::uint16_t false_count;
    bool success;
};

class BugFix : public WorkMenu, public ::testing::WithParamInterface<FixCase> {};

// The last step of a started fix: it succeeds only for a genuine report of a bug that
// is in the code and was released or found. A failure lowers the false count only
// when there is one to lower.
TEST_P(BugFix, CompletesOrFails) {
    const FixCase& c = GetParam();
    const bool minor = c.kind == ReportKind::MinorBug;
    std::uint16_t& actual = game.actual_bugs[c.kind];
    std::uint16_t& released = game.released_bugs[c.kind];
    std::uint16_t& found = game.found_bugs[c.kind];
    std::uint16_t& fixed = game.fixed_since_upload[c.kind];
    std::uint16_t& backlog = game.db_backlog_bugs[c.kind];
    actual = c.actual;
    released = c.released;
    found = c.found;
    game.known_reports[c.kind] = 2;
    game.false_reports[c.kind] = c.false_count;
    game.progress[c.kind] = minor ? 50 : 68;
    game.task_genuine[c.kind] = c.genuine;
    game.work_menu_row = minor ? 11 : 13;
    ScopedRandom random(c.success ? tens(std::vector<std::uint16_t>(minor ? 1 : 2, 0))
                                  : std::vector<Draw>{});

    const RoutineRun run = run_routine(keys("x w"), work_menu);

    EXPECT_TRUE(random->all_used());
    ASSERT_EQ(run.waits.size(), 3u);
    EXPECT_EQ(text_from(run.waits[1], 30, 20),
              c.success ? "Got it!" : "You realise it ain't a bug at all...");
    EXPECT_EQ(game.known_reports[c.kind], 1);
    EXPECT_EQ(game.progress[c.kind], 0);
    if (c.success) {
        EXPECT_EQ(actual, c.actual - 1);
        EXPECT_EQ(released, c.released > 0 ? c.released - 1 : 0);
        EXPECT_EQ(found, c.found > 0 ? c.found - 1 : 0);
        EXPECT_EQ(fixed, 1);
        EXPECT_EQ(backlog, 1);
        EXPECT_EQ(game.false_reports[c.kind], c.false_count);
    } else {
        EXPECT_EQ(actual, c.actual);
        EXPECT_EQ(released, c.released);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(fixed, 0);
        EXPECT_EQ(game.false_reports[c.kind], c.false_count > 0 ? c.false_count - 1 : 0);
    }
}

constexpr ReportKind kMinor = ReportKind::MinorBug;
constexpr ReportKind kMajor = ReportKind::MajorBug;

INSTANTIATE_TEST_SUITE_P(
    Cases, BugFix,
    ::testing::Values(
        FixCase{"MinorReleasedOnly", kMinor, 4, 3, 0, true, 0, true},
        FixCase{"MinorFoundOnly", kMinor, 4, 0, 2, true, 0, true},
        FixCase{"MinorNoBugInCode", kMinor, 0, 3, 2, true, 0, false},
        FixCase{"MinorNeitherReleasedNorFound", kMinor, 4, 0, 0, true, 0, false},
        FixCase{"MinorFalseReport", kMinor, 4, 3, 2, false, 1, false},
        FixCase{"MajorReleasedOnly", kMajor, 4, 3, 0, true, 0, true},
        FixCase{"MajorFoundOnly", kMajor, 4, 0, 2, true, 0, true},
        FixCase{"MajorNoBugInCode", kMajor, 0, 3, 2, true, 0, false},
        FixCase{"MajorNeitherReleasedNorFound", kMajor, 4, 0, 0, true, 0, false},
        FixCase{"MajorFalseReport", kMajor, 4, 3, 2, false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct EffectsCase {
    const char* name;
    int entry;
    ReportKind kind;
    std::uint8_t last_step_from;
    std::vector<std::uint16_t> draws;
    int minor_change;
    int major_change;
};

class CompletionEffects : public WorkMenu, public ::testing::WithParamInterface<EffectsCase> {};

// New bugs from the draws of a successful completion, in their order: for the big
// features a minor-bug draw and a major-bug draw alternate.
TEST_P(CompletionEffects, BringNewBugs) {
    const EffectsCase& c = GetParam();
    for (ReportKind kind : kBugKinds) {
        game.actual_bugs[kind] = 3;
        game.released_bugs[kind] = 3;
    }
    game.known_reports[c.kind] = 1;
    game.progress[c.kind] = c.last_step_from;
    game.task_genuine[c.kind] = true;
    game.work_menu_row = static_cast<std::uint8_t>(5 + 2 * (c.entry - 1));
    ScopedRandom random(tens(c.draws));

    run_routine(keys("x w"), work_menu);

    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(game.actual_bugs[ReportKind::MinorBug], 3 + c.minor_change);
    EXPECT_EQ(game.actual_bugs[ReportKind::MajorBug], 3 + c.major_change);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionEffects,
    ::testing::Values(
        EffectsCase{"MinorFeatureSeven", 1, ReportKind::MinorRfe, 50, {7}, 1, 0},
        EffectsCase{"MinorFeatureSix", 1, ReportKind::MinorRfe, 50, {6}, 0, 0},
        EffectsCase{"MinorFeatureEight", 1, ReportKind::MinorRfe, 50, {8}, 0, 0},
        EffectsCase{"MajorFeatureAlternates", 2, ReportKind::MajorRfe, 75,
                    {9, 0, 9, 0, 9, 0}, 3, 0},
        EffectsCase{"MajorFeatureThresholds", 2, ReportKind::MajorRfe, 75,
                    {6, 8, 5, 7, 0, 9}, 1, 2},
        EffectsCase{"GlobalFeature", 3, ReportKind::GlobalRfe, 90,
                    {5, 6, 4, 7, 9, 0, 0, 9, 5, 6}, 3, 2},
        EffectsCase{"MinorFixReplacedByNewBug", 4, ReportKind::MinorBug, 50, {2}, 0, 0},
        EffectsCase{"MinorFixClean", 4, ReportKind::MinorBug, 50, {3}, -1, 0},
        EffectsCase{"MajorFixOneNewMinor", 5, ReportKind::MajorBug, 68, {7, 6}, 1, -1},
        EffectsCase{"MajorFixTwoNewMinor", 5, ReportKind::MajorBug, 68, {9, 9}, 2, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A genuine bug report with no bug to fix, met while no report is counted false,
// leaves the false count at 0 rather than wrapping it.
TEST_F(WorkMenu, FailedFixWithNoFalseReportsKeepsTheCountAtZero) {
    game.known_reports[ReportKind::MinorBug] = 2;
    game.work_menu_row = 11;
    ScopedRandom random({{2, 1}, {1, 0}});

    run_routine(keys("xx xx w"), work_menu);

    EXPECT_TRUE(random->all_used());
    EXPECT_EQ(game.known_reports[ReportKind::MinorBug], 0);
    EXPECT_EQ(game.false_reports[ReportKind::MinorBug], 0);
    EXPECT_EQ(game.minutes_left, 120 - 4 * 30);
}

// An entry whose kind has no known reports costs nothing, draws nothing and shows
// nothing: each key is followed by the menu's own wait, and only "w" leaves.
TEST_F(WorkMenu, EntriesWithoutKnownReportsDoNothing) {
    game.known_reports[ReportKind::MajorBug] = -1;
    ScopedRandom random({});

    const RoutineRun run = run_routine(keys("x2x2x2x2xw"), work_menu);

    EXPECT_FALSE(run.keys_left);
    EXPECT_EQ(run.waits.size(), 10u);
    for (const Screen& wait : run.waits) EXPECT_NE(marker_row(wait), 0) << screen_text(wait);
    EXPECT_EQ(game.minutes_left, 120);
    EXPECT_EQ(text_from(run.screen, 30, 20), "");
    EXPECT_EQ(game.known_reports[ReportKind::MajorBug], -1);
}

// The step that spends the last minutes is made in full and closes the menu.
TEST_F(WorkMenu, OverdrawnMinutesCloseTheMenu) {
    struct Case {
        int entry;
        ReportKind kind;
        std::int16_t minutes;
        std::int16_t left;
    };
    for (const Case& c :
         {Case{1, ReportKind::MinorRfe, 10, -5}, Case{5, ReportKind::MajorBug, 15, -30}}) {
        start_fresh_game();
        game.minutes_left = c.minutes;
        game.known_reports[c.kind] = 1;
        ScopedRandom random({{1, 0}});

        const RoutineRun run = run_routine(keys(std::string(c.entry - 1, '2') + "xx"), work_menu);

        EXPECT_FALSE(run.ended);
        EXPECT_TRUE(run.keys_left) << "the menu stayed open, entry " << c.entry;
        EXPECT_EQ(game.minutes_left, c.left) << "entry " << c.entry;
    }
}

// The marker starts where the last chosen entry was; cancelling does not move that place.
TEST_F(WorkMenu, RemembersTheRowOfTheLastChoice) {
    game.work_menu_row = 9;

    const RoutineRun run = run_routine(keys("2x2w"), work_menu);

    EXPECT_EQ(marker_row(run.waits[0]), 9);
    EXPECT_EQ(marker_row(run.waits[2]), 11) << "the next pass starts on the entry just chosen";
    EXPECT_EQ(game.work_menu_row, 11);
}

// The bug lines below the knowledge panel are shown in every game, debug or not; in
// debug mode the knowledge panel is written over the status panel's hidden counts.
TEST_F(WorkMenu, ShowsTheBugLinesAndTheKnowledgePanel) {
    for (bool debug : {false, true}) {
        start_fresh_game(debug);
        game.released_bugs[ReportKind::MinorBug] = 1000;
        game.released_bugs[ReportKind::MajorBug] = 1000;
        game.actual_bugs[ReportKind::MinorBug] = 1000;
        game.actual_bugs[ReportKind::MajorBug] = 1000;
        game.found_bugs[ReportKind::MinorBug] = 2;
        game.found_bugs[ReportKind::MajorBug] = 1;
        game.known_reports[ReportKind::GlobalRfe] = 4;
        game.progress[ReportKind::GlobalRfe] = 30;

        const RoutineRun run = run_routine(keys("w"), work_menu);
        const Screen& s = run.waits[0];

        EXPECT_EQ(text_from(s, 45, 13), "Bugs: REL:1000\\1000; A:1000\\1000.");
        EXPECT_EQ(text_from(s, 45, 14), "2\\1 found.");
        EXPECT_EQ(text_from(s, 45, 9), "4 global RFE's are known. (30%)");
        EXPECT_EQ(row_text(s, 13).substr(2, 14), "Fix major bug.") << screen_text(s);
        // The hidden counts' first line is two characters longer than the knowledge
        // line written over it.
        EXPECT_EQ(text_from(s, 45, 7),
                  debug ? "0 minor RFE's are known.  (0%) 0." : "0 minor RFE's are known.  (0%)");
    }
}

}  // namespace
}  // namespace zolm::test
