// Uploads: the bug penalties, the feature gains, the release bonuses and the screen.
#include "internet/upload.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/scripted_backend.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Small exponents are checked against exact values, large ones against std::pow, and the largest
// for a clean overflow to infinity.
TEST(RealPower, IsATruePowerForEveryExponent) {
    EXPECT_EQ(real_power(1.55, 0), 1.0);
    EXPECT_EQ(real_power(1.55, 1), 1.55);
    EXPECT_DOUBLE_EQ(real_power(1.2, 3), 1.728);
    // Past 128 the exponent is not cut to 8 bits.
    for (std::uint16_t n : {129, 257, 258, 1000}) {
        // The quotient is compared with 1 because the results span many magnitudes: 1.2 to the
        // 1000th is about 1.5e79, where a fixed absolute tolerance would mean nothing.
        const double expected = std::pow(1.2, n);
        EXPECT_NEAR(real_power(1.2, n) / expected, 1.0, 1e-12) << "n = " << n;
    }
    // 1.55 to the 2000th is about 1e380, past the largest double near 1.8e308; 65535 in the next
    // check is the largest exponent a std::uint16_t holds.
    EXPECT_EQ(real_power(1.55, 2000), std::numeric_limits<double>::infinity());
    EXPECT_EQ(real_power(1.2, 65535), std::numeric_limits<double>::infinity());
}

constexpr Upload kOrdinary = Upload::Ordinary;
constexpr Upload kRelease = Upload::Release;

// The cases fill this struct by position, so a field added or moved here shifts the values in both
// tables below.
struct UploadCase {
    const char* name;
    double rating;
    double loyalty;
    std::uint16_t major_bugs;
    std::uint16_t minor_bugs;
    std::uint16_t minor_features;
    std::uint16_t major_features;
    std::uint16_t global_features;
    Upload upload;
    double rating_after;
    double loyalty_after;
};

// The game state is global, so each case starts from a fresh game and takes nothing over from the
// case before it.
class UploadScore : public ::testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override { start_fresh_game(); }
};

TEST_P(UploadScore, ScoresTheVersion) {
    const UploadCase& c = GetParam();
    game.rating = c.rating;
    game.fan_loyalty = c.loyalty;
    game.actual_bugs[ReportKind::MajorBug] = c.major_bugs;
    game.actual_bugs[ReportKind::MinorBug] = c.minor_bugs;
    game.implemented_since_upload[ReportKind::MinorRfe] = c.minor_features;
    game.implemented_since_upload[ReportKind::MajorRfe] = c.major_features;
    game.implemented_since_upload[ReportKind::GlobalRfe] = c.global_features;
    // An ordinary upload must move the version from 0.05 to 0.06, while a release starts at 1.0
    // and must stay there.
    game.version = c.upload == Upload::Release ? 1.0 : 0.05;

    // One space answers the one wait the upload makes; the assertion on the number of waits stops
    // the case if the screen asks for more or fewer.
    const RoutineRun run = run_routine(keys(" "), [&] { upload_version(c.upload); });

    ASSERT_EQ(run.waits.size(), 1u);
    // The tables give results to five decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(game.rating, c.rating_after, 5e-6);
    EXPECT_NEAR(game.fan_loyalty, c.loyalty_after, 5e-6);
    EXPECT_DOUBLE_EQ(game.version, c.upload == Upload::Release ? 1.0 : 0.06);
}

// With no bugs and nothing new, 30 falls to 28.51875, a factor of 0.950625. OneMinorFeature then
// adds 1/32 of what is missing to 100: 71.48125 / 32 is 2.23379, giving 30.75254. In
// BugsAndFeatures loyalty gains 3 for the major and 12 for the global feature, 25 to 40. The
// lambda turns each name into a test name, so names must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, UploadScore,
    ::testing::Values(
        UploadCase{"CleanNothingNew", 30, 25, 0, 0, 0, 0, 0, kOrdinary, 28.51875, 25},
        UploadCase{"OneMinorFeature", 30, 25, 0, 0, 1, 0, 0, kOrdinary, 30.75254, 26},
        UploadCase{"BugsAndFeatures", 50, 25, 2, 3, 0, 1, 1, kOrdinary, 61.49826, 40},
        UploadCase{"ReleaseWithFeatures", 60, 40, 0, 0, 2, 1, 1, kRelease, 77.32208, 65.3824},
        UploadCase{"NineMajorBugsTakeAll", 80, 30, 9, 0, 0, 0, 0, kOrdinary, 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// These cases are best read in pairs. With one bug and no feature a release leaves loyalty at 40,
// where a clean one reaches 44.056; with a global feature the release still ends above the
// ordinary upload, 71.00128 against 68.3485, despite its bug. Loyalty stops at 100: 95 + 12 would
// be 107. In OverflowThenAFeature the rating is 0 after the penalty, and the feature adds 100 / 32
// = 3.125.
INSTANTIATE_TEST_SUITE_P(
    BonusesAndCaps, UploadScore,
    ::testing::Values(
        UploadCase{"CleanRelease", 60, 40, 0, 0, 0, 0, 0, kRelease, 60.84, 44.056},
        UploadCase{"ReleaseWithABug", 60, 40, 0, 1, 0, 0, 0, kRelease, 56.745, 40},
        UploadCase{"OrdinaryClean", 60, 40, 0, 0, 0, 0, 0, kOrdinary, 57.0375, 40},
        UploadCase{"ReleaseWithABugAndAGlobal", 60, 40, 0, 1, 0, 0, 1, kRelease, 71.00128, 56.0352},
        UploadCase{"OrdinaryWithAGlobal", 60, 40, 0, 0, 0, 0, 1, kOrdinary, 68.3485, 52},
        UploadCase{"TwelveGlobalsReachTheTop", 30, 25, 0, 0, 0, 0, 12, kOrdinary, 100, 100},
        UploadCase{"LoyaltyCapped", 90, 95, 0, 0, 0, 0, 1, kOrdinary, 90.02275, 100},
        // The powers overflow: the penalty takes the whole rating, and the second one
        // (infinity times 0) must not leave NaN behind.
        UploadCase{"OverflowingPowers", 30, 25, 5000, 5000, 0, 0, 0, kOrdinary, 0, 25},
        UploadCase{"OverflowThenAFeature", 30, 25, 5000, 5000, 1, 0, 0, kOrdinary, 3.125, 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UploadScreen, ListsTheWorkAndResetsTheCounters) {
    start_fresh_game();
    game.fixed_since_upload[ReportKind::MinorBug] = 2;
    game.fixed_since_upload[ReportKind::MajorBug] = 1;
    game.implemented_since_upload[ReportKind::MinorRfe] = 1;
    game.actual_bugs[ReportKind::MinorBug] = 4;
    game.actual_bugs[ReportKind::MajorBug] = 1;
    // The released counts differ from the actual ones, so the checks below can tell a copy (7 to
    // 4, 3 to 1) from counts left alone.
    game.released_bugs[ReportKind::MinorBug] = 7;
    game.released_bugs[ReportKind::MajorBug] = 3;

    const RoutineRun run = run_routine(keys(" "), [] { upload_version(Upload::Ordinary); });

    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    EXPECT_EQ(text_from(s, 45, 3), "Current game rating: 30.0%") << "the values from before";
    EXPECT_EQ(text_from(s, 45, 4), "Current ZOLM version: Gamma 1");
    // Rows 7 and 8 are compared by their first 18 and 35 characters; the rows after them must
    // match to the end.
    EXPECT_EQ(row_text(s, 7).substr(0, 18), "  In this version:");
    EXPECT_EQ(row_text(s, 8).substr(0, 35), "  fixed 2 minor and 1 major bugs.;");
    EXPECT_EQ(row_text(s, 9), "  Implemented 1 minor, 0 major and 0 global features.");
    EXPECT_EQ(row_text(s, 11), "  Rating - 30.0 > 29.6");
    EXPECT_EQ(row_text(s, 12), "  Fan loyalty - 25.0 > 26.0");
    EXPECT_EQ(game.released_bugs[ReportKind::MinorBug], 4);
    EXPECT_EQ(game.released_bugs[ReportKind::MajorBug], 1);
    EXPECT_EQ(game.fixed_since_upload[ReportKind::MinorBug], 0);
    EXPECT_EQ(game.fixed_since_upload[ReportKind::MajorBug], 0);
    EXPECT_EQ(game.implemented_since_upload[ReportKind::MinorRfe], 0);
    EXPECT_DOUBLE_EQ(game.version, 0.02);
}

}  // namespace
}  // namespace zolm::test
