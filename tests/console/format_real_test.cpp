// The text of a real: rounding on its 18-digit decimal expansion, halves away
// from zero, sign kept for a rounded-away negative, padding but never cutting.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/format_real.hpp"
#include "support/scripted_backend.hpp"

namespace zolm::test {
namespace {

struct Case {
    double value;
    int width;
    int decimals;
    const char* text;
};

TEST(FormatReal, Table) {
    const Case cases[] = {
        // The three pairs the game uses.
        {30, 1, 1, "30.0"},
        {0, 3, 2, "0.00"},
        {0.01 * 100, 1, 0, "1"},
        {25, 3, 2, "25.00"},
        {100, 3, 2, "100.00"},
        // Halves stored exactly go away from zero (binary printf rounds these to even).
        {12.5, 1, 0, "13"},
        {2.5, 1, 0, "3"},
        {0.5, 1, 0, "1"},
        {30.25, 1, 1, "30.3"},
        {0.125, 1, 2, "0.13"},
        {-2.25, 1, 1, "-2.3"},
        {-0.5, 1, 0, "-1"},
        // Stored a little below a half: the 18 digits still show it, so it rounds down
        // (rounding the shortest text, 0.15 or 1.005, would go up).
        {0.15, 1, 1, "0.1"},
        {1.005, 1, 2, "1.00"},
        {2.675, 1, 2, "2.67"},
        // Stored below a half by less than the 18th digit: on 18 digits it is the half.
        {100.0595, 1, 3, "100.060"},
        // Carries through nines into a new digit.
        {99.96, 1, 1, "100.0"},
        {9.96, 1, 1, "10.0"},
        {9.999, 1, 2, "10.00"},
        {0.6, 1, 0, "1"},
        {0.4, 1, 0, "0"},
        // The sign stays when every kept digit is 0.
        {-0.04, 1, 1, "-0.0"},
        {-0.4, 1, 0, "-0"},
        {-1, 1, 2, "-1.00"},
        // Below 1 the integer part is "0"; tiny values round to zeros.
        {0.004, 1, 2, "0.00"},
        {0.005, 1, 2, "0.01"},
        {1e-20, 1, 2, "0.00"},
        // Width pads in front, the sign counted; a longer text is not cut.
        {5, 6, 2, "  5.00"},
        {-1, 6, 1, "  -1.0"},
        {123.456, 3, 2, "123.46"},
        {7, 1, 0, "7"},
        // Beyond 18 significant digits only zeros follow.
        {1e20, 1, 0, "100000000000000000000"},
        {1180591620717411303424.0, 1, 0, "1180591620717411300000"},  // 2^70
        {0.1, 1, 20, "0.10000000000000000600"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(format_real(k.value, k.width, k.decimals), k.text)
            << "format_real(" << k.value << ", " << k.width << ", " << k.decimals << ")";
    }
}

TEST(FormatReal, WriteRealWritesTheTextAtTheCursor) {
    Console c;
    c.goto_xy(10, 2);
    c.write_real(24.242424242424242, 3, 2);
    EXPECT_EQ(row_text(c.screen(), 2), "         24.24");
    EXPECT_EQ(c.screen().cursor_column, 15);
}

}  // namespace
}  // namespace zolm::test
