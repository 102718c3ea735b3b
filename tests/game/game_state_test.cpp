// The record's counts by kind: each kind has its own value, and a kind that a count
// does not hold is refused rather than read from a neighbour.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/game_state.hpp"

namespace zolm::test {
namespace {

TEST(KindValues, EachKindHasItsOwnValueAndOtherKindsAreRefused) {
    PerBug<int> bugs;
    bugs[ReportKind::MinorBug] = 1;
    bugs[ReportKind::MajorBug] = 2;
    EXPECT_EQ(bugs.values, (std::array<int, 2>{1, 2}));

    PerFeature<int> features;
    features[ReportKind::MinorRfe] = 3;
    features[ReportKind::MajorRfe] = 4;
    features[ReportKind::GlobalRfe] = 5;
    EXPECT_EQ(features.values, (std::array<int, 3>{3, 4, 5}));

    for (ReportKind kind : kFeatureKinds) EXPECT_THROW(bugs[kind], std::out_of_range);
    for (ReportKind kind : kBugKinds) EXPECT_THROW(features[kind], std::out_of_range);
}

}  // namespace
}  // namespace zolm::test
