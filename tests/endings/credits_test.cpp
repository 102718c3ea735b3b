// The maker's banner and the credits: rows, columns, colours, cursor and waits.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "console/console.hpp"
#include "endings/endings.hpp"
#include "support/scripted_backend.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Runs the banner and credits routines against scripted keys and reads back the cells they draw.
// Each test starts from a new game, hands a routine to run_routine and then checks the result:
// whether the routine ended the program, the screen at each wait and whether keys were left over.
// Screen rows and columns count from 1 but string positions from 0, so the text's left margin of
// ten blanks puts its first character at column 11, index 10.
class Credits : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(); }
};

// Every non-blank cell of `row` from `first` to `last` column has `color`.
void expect_colour(const Screen& s, int row, int first, int last, int color) {
    for (int column = first; column <= last; ++column) {
        if (s.at(column, row).ch != ' ') {
            EXPECT_EQ(s.at(column, row).color, color) << "(" << column << ", " << row << ")";
        }
    }
}

TEST_F(Credits, TheLogoIsThreeLettersOfFivePatternRowsEachDrawnTwice) {
    const RoutineRun run = run_routine({}, [] { draw_maker_banner(); });
    ASSERT_FALSE(run.ended);
    EXPECT_TRUE(run.waits.empty()) << "drawing the banner waits for no key";
    const Screen& s = run.screen;
    // Marks are gathered over all ten rows before the letters are measured, because a column blank
    // in one row still belongs to a letter if another row fills it. Index 0 stays unused, as
    // columns count from 1.
    std::vector<bool> used(kColumns + 1, false);
    for (int row = 1; row <= 10; ++row) {
        const std::string text = row_text(s, row);
        EXPECT_EQ(text.find_first_not_of(" &"), std::string::npos) << row;
        for (int column = 1; column <= kColumns; ++column) {
            if (s.at(column, row).ch == '&') {
                used[static_cast<std::size_t>(column)] = true;
                EXPECT_EQ(s.at(column, row).color, 2);
            }
        }
        if (row % 2 == 0) {
            EXPECT_EQ(text, row_text(s, row - 1)) << row;
        }
    }
    // Runs of used columns: the letters, 11, 12 and 13 wide, from column 11 to 56.
    std::vector<std::pair<int, int>> letters;
    for (int column = 1; column <= kColumns; ++column) {
        if (!used[static_cast<std::size_t>(column)]) continue;
        // A used column that does not directly follow the last run opens a new run; one that does
        // extends it.
        if (letters.empty() || letters.back().second != column - 1) {
            letters.push_back({column, column});
        } else {
            letters.back().second = column;
        }
    }
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0].first, 11);
    EXPECT_EQ(letters[2].second, 56);
    const int widths[] = {11, 12, 13};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(letters[i].second - letters[i].first + 1, widths[i]) << i;
        if (i > 0) {
            // The widths add up to 36 of the 46 columns from 11 to 56, which leaves 10 for two
            // gaps. With at least 5 in each, both are exactly 5, so the letters stand at 11-21,
            // 27-38 and 44-56.
            EXPECT_GE(letters[i].first - letters[i - 1].second - 1, 5) << "gap before " << i;
        }
    }
    EXPECT_EQ(s.cursor_column, 11);
    EXPECT_EQ(s.cursor_row, 20);
    EXPECT_EQ(console().text_color(), 7);
}

TEST_F(Credits, ShowingTheBannerWaitsForAKey) {
    const RoutineRun run = run_routine(keys(" "), [] { show_maker_banner(); });
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.waits.size(), 1u);
    EXPECT_FALSE(run.keys_left);
}

TEST_F(Credits, Layout) {
    const RoutineRun run = run_routine(keys(" "), show_credits);
    ASSERT_FALSE(run.ended);
    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    for (int row : {11, 12, 13, 16, 20, 24, 25}) EXPECT_EQ(row_text(s, row), "") << row;
    for (int row : {14, 15, 17, 18, 19, 21, 22, 23}) {
        EXPECT_EQ(text_at(s, 1, row, 10), std::string(10, ' ')) << row;
        EXPECT_NE(s.at(11, row).ch, ' ') << row;
    }
    expect_colour(s, 14, 1, 80, 14);
    expect_colour(s, 15, 1, 80, 14);
    for (int row = 17; row <= 19; ++row) expect_colour(s, row, 1, 80, 3);
    EXPECT_EQ(row_text(s, 17), std::string(10, ' ') + "Any comments, RFE's, would be appreciated.");
    EXPECT_EQ(row_text(s, 19),
              std::string(10, ' ') + "All my programs released to public are there.");
    EXPECT_EQ(row_text(s, 23),
              std::string(10, ' ') + "for valuable advices, testing, bug reports and RFE's.");
    expect_colour(s, 23, 1, 80, 2);

    // Thanks: green words, white names, a red and a light-gray nickname.
    const std::string row21 = row_text(s, 21);
    const std::string row22 = row_text(s, 22);
    // Both openings are 18 characters long, filling columns 11 to 28, so on either row the name
    // starts at column 29.
    ASSERT_EQ(row21.substr(10, 18), "Special thanks to ");
    ASSERT_EQ(row22.substr(10, 18), "and to my brother ");
    expect_colour(s, 21, 11, 28, 2);
    expect_colour(s, 22, 11, 28, 2);
    for (const auto& [row, text, nickname_colour] :
         {std::tuple{21, row21, 4}, std::tuple{22, row22, 7}}) {
        const auto aka = text.find(" aka ");
        ASSERT_NE(aka, std::string::npos) << row;
        // The match starts at the blank before "aka": adding 1 turns its index into a column, and
        // 1 more steps past the blank. Index 40 gives column 42.
        const int aka_column = static_cast<int>(aka) + 2;  // 1-based column of "a"
        EXPECT_GT(aka_column, 30) << "a name stands before aka";
        expect_colour(s, row, 29, aka_column - 1, 15);
        expect_colour(s, row, aka_column, aka_column + 3, 2);
        expect_colour(s, row, aka_column + 4, 80, nickname_colour);
        // The row's text has no trailing blanks, so its size is the last filled column. Without
        // this check a missing nickname would go unnoticed, since the colour check skips blanks.
        EXPECT_GT(static_cast<int>(text.size()), aka_column + 4) << "a nickname follows";
    }
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 24);
    EXPECT_EQ(console().text_color(), 2);
}

}  // namespace
}  // namespace zolm::test
