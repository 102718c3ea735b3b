// The cursor selector: its keys, wrap-around, odd start rows and the marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "support/scripted_backend.hpp"

namespace zolm::test {
namespace {

// Runs menu_select on scripted keys and checks the entry number it returns, along with the screen
// and the menu the backend was given at each wait. Most tests go through select, which builds a
// menu of evenly spaced rows and collects the result and the run in a Selection. A script has to
// end in a confirm or cancel key, or the routine runs out of input and is reported as ended. The
// console is shared by the free drawing functions, so the fixture resets it before each test.
class MenuSelect : public ::testing::Test {
protected:
    void SetUp() override { console().reset(); }
};

struct Selection {
    // No menu here has 99 entries and cancel gives 0, so a 99 that survives means menu_select
    // never returned.
    unsigned result = 99;
    RoutineRun run;
};

// Entries on every second row from `top` to `bottom`, the marker in column 1.
Menu menu_of_rows(int top, int bottom) {
    Menu menu{.top_row = static_cast<std::int16_t>(top)};
    // Rows 5 to 11 give four entries, "row 5", "row 7", "row 9" and "row 11"; the bottom row is
    // included.
    for (int row = top; row <= bottom; row += 2) menu.entries.push_back("row " + std::to_string(row));
    return menu;
}

// The main menu's geometry unless told otherwise: column 1, rows 5 to 11, step 2.
Selection select(std::vector<KeyEvent> script, int start_row, int top = 5, int bottom = 11) {
    Selection s;
    const Menu menu = menu_of_rows(top, bottom);
    s.run = run_routine(std::move(script), [&] {
        s.result = menu_select(menu, static_cast<std::int16_t>(start_row));
    });
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_FALSE(s.run.ended) << "the selector kept waiting";
    return s;
}

TEST_F(MenuSelect, EveryKeyFromTheSecondEntry) {
    struct Case {
        KeyEvent key;
        unsigned result;  // after the key and then "x"
        const char* name;
    };
    // 'H' and 'P' have the codes 72 and 80, the same as the scan codes of Up and Down. An arrow
    // reaches the selector as 0, which does nothing, and then as that code. Lower case 'h' and 'p'
    // are other codes and leave the marker on entry 2.
    const Case cases[] = {
        {KeyEvent::key('8'), 1, "8"},
        {KeyEvent::key('H'), 1, "H"},
        {KeyEvent::extended(72), 1, "Up"},
        {KeyEvent::key('2'), 3, "2"},
        {KeyEvent::key('P'), 3, "P"},
        {KeyEvent::extended(80), 3, "Down"},
        {KeyEvent::key('X'), 2, "X"},
        {KeyEvent::key('W'), 2, "W"},
        {KeyEvent::key(13), 2, "Enter"},
        {KeyEvent::key('h'), 2, "h"},
        {KeyEvent::key('p'), 2, "p"},
        {KeyEvent::key(0), 2, "code 0"},
        {KeyEvent::extended(77), 2, "Right"},
    };
    for (const Case& k : cases) {
        const Selection s = select({k.key, KeyEvent::key('x')}, 7);
        EXPECT_EQ(s.result, k.result) << k.name;
        EXPECT_EQ(s.run.waits.size(), 2u) << k.name << ": an extended key waits once";
        EXPECT_FALSE(s.run.keys_left) << k.name;
    }
}

TEST_F(MenuSelect, ConfirmAndCancelEndAtOnce) {
    struct Case {
        std::uint8_t key;
        int start_row;
        unsigned result;
    };
    // Code 10 confirms like 'x', while 13 in the table above does not. The result counts from 1:
    // row 9 is (9 - 5) / 2 + 1 = 3. Zero is kept for cancel, whatever the row.
    const Case cases[] = {
        {'x', 9, 3}, {10, 9, 3}, {'x', 5, 1}, {'x', 11, 4}, {'w', 5, 0}, {'w', 11, 0},
    };
    for (const Case& k : cases) {
        const Selection s = select({KeyEvent::key(k.key)}, k.start_row);
        EXPECT_EQ(s.result, k.result) << "key " << int(k.key) << " on row " << k.start_row;
        EXPECT_EQ(s.run.waits.size(), 1u);
    }
}

TEST_F(MenuSelect, WrapsBothWays) {
    EXPECT_EQ(select(keys("8x"), 5).result, 4u);
    EXPECT_EQ(select(keys("2x"), 11).result, 1u);
    // From entry 1 the five steps go 2, 3, 4, 1, 2.
    EXPECT_EQ(select(keys("22222x"), 5).result, 2u);  // once round and one more
    // The Projects menu: rows 8 to 16.
    EXPECT_EQ(select(keys("8x"), 8, 8, 16).result, 5u);
    EXPECT_EQ(select(keys("2x"), 16, 8, 16).result, 1u);
}

TEST_F(MenuSelect, StartRowsOutsideTheMenu) {
    struct Case {
        int start_row;
        const char* keys;
        unsigned result;
    };
    // The key's move comes first and the range check after it, before a confirm is turned into a
    // number. So 13 with '8' becomes 11, a valid row, while 13 with 'h' is still too low on the
    // screen and goes to the top. Between entries, (6 - 5) / 2 + 1 gives 1 and (8 - 5) / 2 + 1
    // gives 2.
    const Case cases[] = {
        {13, "x", 1},   // above the bottom: the first key of any kind puts it on top
        {13, "hx", 1},
        {13, "8x", 4},  // 13 - 2 is the bottom row itself
        {3, "x", 4},    // below the top: the bottom row
        {3, "2x", 1},   // 3 + 2 is the top row itself
        {6, "x", 1},    // between two entries: the number is truncated
        {8, "x", 2},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(select(keys(k.keys), k.start_row).result, k.result)
            << "start " << k.start_row << " keys " << k.keys;
    }
}

TEST_F(MenuSelect, TheMarkerStandsUnderTheCursorAndIsGoneAfterwards) {
    set_text_color(3);
    const Selection s = select(keys("2h2x"), 5);
    ASSERT_EQ(s.run.waits.size(), 4u);
    // The first wait comes before any key is handled, and 'h' moves nothing, so row 7 appears
    // twice.
    const int rows_at_wait[] = {5, 7, 7, 9};
    for (std::size_t i = 0; i < 4; ++i) {
        const Screen& screen = s.run.waits[i];
        const int row = rows_at_wait[i];
        EXPECT_EQ(screen.at(1, row).ch, '>') << "wait " << i;
        EXPECT_EQ(screen.at(1, row).color, 3) << "the marker takes the current colour";
        EXPECT_EQ(screen.cursor_column, 1);
        EXPECT_EQ(screen.cursor_row, row);
        // The old marker must be wiped when the cursor moves on, or two rows would carry one.
        for (int other = 1; other <= kRows; ++other) {
            if (other != row) {
                EXPECT_EQ(screen.at(1, other).ch, ' ') << "wait " << i << " row " << other;
            }
        }
    }
    EXPECT_EQ(s.result, 3u);
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(s.run.screen.at(1, row).ch, ' ') << row;
}

TEST_F(MenuSelect, OnlyTheMarkerColumnIsTouched) {
    goto_xy(1, 5);
    // The text differs from the menu's own "row 5", so the check would also catch menu_select
    // drawing its entries.
    write_text("  Program");
    const Selection s = select(keys("2w"), 5);
    EXPECT_EQ(row_text(s.run.screen, 5), "  Program");
    EXPECT_EQ(s.result, 0u);
}

TEST_F(MenuSelect, TheBackendIsToldTheMenuAndItsMarkedEntryAtEachWait) {
    // Up from the first entry wraps to the last; its two codes are one wait.
    const Selection s = select({KeyEvent::extended(72), KeyEvent::key('2'), KeyEvent::key('h'),
                                KeyEvent::key('x')},
                               5);
    ASSERT_EQ(s.run.menus.size(), 4u);
    // Up wraps from 1 to 4, '2' wraps back to 1, and 'h' leaves it there for the last wait.
    const int marked_at_wait[] = {1, 4, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.run.menus[i].has_value()) << "wait " << i;
        const ShownMenu& menu = *s.run.menus[i];
        EXPECT_EQ(menu.marked, marked_at_wait[i]) << "wait " << i;
        EXPECT_EQ(menu.marker_column, 1);
        EXPECT_EQ(menu.text_column, 3);
        EXPECT_EQ(menu.entries, (std::vector<std::string>{"row 5", "row 7", "row 9", "row 11"}));
        EXPECT_EQ(menu.rows, (std::vector<int>{5, 7, 9, 11}));
    }
    // A marker between two entries marks none.
    const Selection between = select(keys("x"), 6);
    ASSERT_EQ(between.run.menus.size(), 1u);
    ASSERT_TRUE(between.run.menus[0].has_value());
    // The backend is told 0 here although confirming on row 6 returns entry 1: marking needs an
    // exact row, the result only a truncated one.
    EXPECT_EQ(between.run.menus[0]->marked, 0);
}

TEST_F(MenuSelect, DrawMenuWritesEachEntryOnItsRow) {
    Menu menu{.top_row = 8, .entries = {"one", "two", "three"}};
    // The script can be empty because draw_menu waits for no key.
    const RoutineRun run = run_routine({}, [&] { draw_menu(menu); });
    EXPECT_EQ(row_text(run.screen, 8), "  one");
    EXPECT_EQ(row_text(run.screen, 10), "  two");
    EXPECT_EQ(row_text(run.screen, 12), "  three");
    EXPECT_EQ(row_text(run.screen, 9), "");
    // Three entries at step 2 end on 8 + 2 * 2 = 12. Row 11 lies between entries and row 14 below
    // the last, so both belong to none.
    EXPECT_EQ(menu.bottom_row(), 12);
    EXPECT_EQ(menu.entry_on(10), 2);
    EXPECT_EQ(menu.entry_on(11), 0);
    EXPECT_EQ(menu.entry_on(14), 0);
}

TEST(MenuRow, RowOfAnEntry) {
    struct Case {
        std::uint8_t entry, top, step, row;
    };
    // The row is top + (entry - 1) * step, so entry 3 gives 5 + 2 * 2 = 9. With entry 0 and top 1
    // the sum is -1, which is 255 in eight bits.
    const Case cases[] = {
        {3, 5, 2, 9}, {5, 8, 2, 16}, {1, 5, 2, 5}, {4, 5, 2, 11},
        {0, 5, 2, 3},    // a row above the menu
        {0, 1, 2, 255},  // on 8-bit values
    };
    for (const Case& k : cases) {
        // The casts to int make the message print numbers; a streamed uint8_t would come out as a
        // character.
        EXPECT_EQ(menu_row(k.entry, k.top, k.step), k.row)
            << int(k.entry) << "," << int(k.top) << "," << int(k.step);
    }
}

}  // namespace
}  // namespace zolm::test
