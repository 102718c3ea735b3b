// The line below the screen: drawn once, with the cursor and colour put back, never
// with a control byte or past the 80th column, and nothing where the window has no
// 26th row.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zolm
