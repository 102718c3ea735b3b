// The line below the screen: drawn once, with the cursor and colour put back, never
// with a control byte or past the 80th column, and nothing where the window has no
// 26th row; drawn again once the screen's drawing has erased it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ansi/line_below.hpp"

namespace zolm {
namespace {

TEST(LineBelow, DrawnOnceWhereTheWindowHasTheRow) {
    LineBelow line;
    line.set("Ghost day 1");
    EXPECT_EQ(line.draw(25), "") << "no 26th row";
    EXPECT_EQ(line.draw(26), "\x1b" "7\x1b[26H\x1b[mGhost day 1\x1b[K\x1b" "8");
    EXPECT_EQ(line.draw(26), "") << "an unchanged line costs no byte";
    line.invalidate();
    EXPECT_EQ(line.draw(40), "\x1b" "7\x1b[26H\x1b[mGhost day 1\x1b[K\x1b" "8");
    EXPECT_EQ(line.erase(), "\x1b" "7\x1b[26H\x1b[m\x1b[K\x1b" "8");
    EXPECT_EQ(line.erase(), "");

    line.set("a\x1b]2;x\x07" + std::string(100, 'b'));
    EXPECT_EQ(line.text(), "a?]2;x?" + std::string(100, 'b')) << "the line mode says all of it";
    EXPECT_EQ(line.draw(26), "\x1b" "7\x1b[26H\x1b[ma?]2;x?" + std::string(73, 'b') + "\x1b[K\x1b" "8");
}

// Erasing the rest of the screen, or all of it, takes the row too: it is drawn again.
// A backend that writes cells itself gets the same decisions as text.
TEST(LineBelow, DrawnAgainAfterTheScreenIsErasedAndAsTextForCells) {
    LineBelow line;
    line.set("Ghost day 2");
    ASSERT_NE(line.draw(26), "");
    for (const char* bytes : {"\x1b[3;1HIntern\x1b[K", "\x1b[7;1H\x1b[2K"}) {
        line.written(bytes);
        EXPECT_EQ(line.draw(26), "") << "nothing below the screen erased by " << bytes;
    }
    for (const char* bytes : {"\x1b[5;3H\x1b[J", "\x1b[0J", "\x1b[m\x1b[H\x1b[2J"}) {
        line.written(bytes);
        EXPECT_EQ(line.draw(26), "\x1b" "7\x1b[26H\x1b[mGhost day 2\x1b[K\x1b" "8") << bytes;
    }

    LineBelow cells;
    cells.set("Ghost day 3");
    EXPECT_EQ(cells.change(25), std::nullopt);
    EXPECT_EQ(cells.change(26), "Ghost day 3");
    EXPECT_EQ(cells.change(26), std::nullopt);
    cells.set("");
    EXPECT_EQ(cells.change(26), "") << "a line taken away blanks the row";
    EXPECT_EQ(cells.blanking(), std::nullopt);
    cells.set("Ghost: won on day 100");
    cells.change(26);
    EXPECT_EQ(cells.blanking(), "");
    EXPECT_EQ(cells.erase(), "");
}

}  // namespace
}  // namespace zolm
