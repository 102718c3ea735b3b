// The line mode's text: frames of changed lines, the marked entry, the whole screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/menu.hpp"
#include "lines/line_writer.hpp"

namespace zolm::test {
namespace {

// Writes along one row from a 1-based position without wrapping, so the text must fit in the row.
void put(Screen& screen, int column, int row, const std::string& text) {
    for (char ch : text) screen.at(column++, row) = Cell{ch, 2};
}

// Row 5 and a step of 2 put the entries on rows 5 and 7, where the tests must draw them
// themselves: the menu describes the screen but does not write to it.
Menu two_entries() {
    return Menu{.top_row = 5, .step = 2, .entries = {"Program", "Internet"}};
}

// A frame compares the screen with the one given before, so the order of the calls matters. Blanks
// at the end of a row are cut, those in front are kept, and the empty row 2 gives no line.
TEST(LineWriter, EachFrameSaysWhatIsNewThenAnEmptyLine) {
    LineWriter lines;
    Screen screen;
    put(screen, 1, 1, "Choose a colour");
    put(screen, 1, 3, "  g, c or r  ");
    EXPECT_EQ(lines.frame(screen), "Choose a colour\n  g, c or r\n\n");
    EXPECT_EQ(lines.frame(screen), "") << "the same screen again says nothing";
    // Thirteen blanks cover the whole old text of row 3. That row did change, but as it is now
    // blank the frame says just the new row 24.
    put(screen, 1, 3, "             ");
    put(screen, 1, 24, "Press a key");
    EXPECT_EQ(lines.frame(screen), "Press a key\n\n");
    Screen blank;
    EXPECT_EQ(lines.frame(blank), "") << "a cleared screen has nothing to say";
}

TEST(LineWriter, AWaitingMenuEndsItsFrameWithTheMarkedEntry) {
    const Menu menu = two_entries();
    LineWriter lines;
    Screen screen;
    put(screen, 3, 5, "Program");
    put(screen, 3, 7, "Internet");
    put(screen, 1, 5, ">");
    // menu_shown comes before frame and announces one wait. The frame that follows uses it up,
    // which is why the second frame of the same screen is empty.
    lines.menu_shown(MenuWait{menu, 1});
    EXPECT_EQ(lines.frame(screen), "> Program\n  Internet\n> Program\n\n");
    EXPECT_EQ(lines.frame(screen), "") << "one wait, its screen shown again";

    // A new wait on an unchanged screen still gets an answer: no row is said, but the marked entry
    // is repeated so that the player hears where the marker stands.
    lines.menu_shown(MenuWait{menu, 1});
    EXPECT_EQ(lines.frame(screen), "> Program\n\n") << "a key the menu ignores";

    put(screen, 1, 5, " ");
    put(screen, 1, 7, ">");
    lines.menu_shown(MenuWait{menu, 2});
    EXPECT_EQ(lines.frame(screen), "  Program\n> Internet\n> Internet\n\n");
}

TEST(LineWriter, TheWholeScreenAgainWithItsMenu) {
    const Menu menu = two_entries();
    LineWriter lines;
    EXPECT_EQ(lines.whole(), "") << "nothing shown yet";
    Screen screen;
    put(screen, 3, 5, "Program");
    put(screen, 3, 7, "Internet");
    put(screen, 1, 7, ">");
    put(screen, 50, 1, "Fan loyalty: 25.00");
    lines.menu_shown(MenuWait{menu, 2});
    // The returned text is not needed here; the call is made so that the writer remembers this
    // screen and its menu for whole().
    lines.frame(screen);
    // The panel text starts in column 50, so 49 blanks stand before it when no panel place is
    // known.
    const std::string whole =
        std::string(49, ' ') + "Fan loyalty: 25.00\n  Program\n> Internet\n> Internet\n\n";
    EXPECT_EQ(lines.whole(), whole);
    EXPECT_EQ(lines.frame(screen), "") << "the whole screen is no frame";
    EXPECT_EQ(lines.whole(), whole) << "the menu stays while its wait lasts";

    put(screen, 1, 7, " ");
    put(screen, 1, 20, "Working...");
    // No menu_shown came before this frame, so the wait has no menu and whole() no longer ends
    // with a marked entry.
    lines.frame(screen);
    EXPECT_EQ(lines.whole(),
              std::string(49, ' ') + "Fan loyalty: 25.00\n  Program\n  Internet\nWorking...\n\n")
        << "a wait without a menu";
}

// With the panel's place known, a frame says the menu's side of each row, its blanks
// in front kept, then the panel's changed lines from its edge; so does the whole screen.
TEST(LineWriter, ThePanelsLinesComeAfterTheMenusFromItsEdge) {
    const Menu menu = two_entries();
    // The finder is asked about the shown screen and knows the panel by the F in column 45 of row
    // 1. The place it returns is column 45, rows 1 to 5.
    LineWriter lines([](const Screen& shown) -> std::optional<PanelPlace> {
        if (shown.at(45, 1).ch != 'F') return std::nullopt;
        return PanelPlace{45, 1, 5};
    });
    Screen screen;
    put(screen, 3, 5, "Program");
    put(screen, 3, 7, "Internet");
    put(screen, 1, 5, ">");
    put(screen, 45, 1, "Fan loyalty: 25.00");
    put(screen, 45, 5, "Current date: 1996.01.28");
    lines.menu_shown(MenuWait{menu, 1});
    EXPECT_EQ(lines.frame(screen),
              "> Program\n  Internet\nFan loyalty: 25.00\nCurrent date: 1996.01.28\n> Program\n\n");

    // Row 5 holds both an entry and the date. The marker changes its left part alone, so the frame
    // repeats "  Program" without the date, while whole() below says the date again.
    put(screen, 1, 5, " ");
    put(screen, 1, 7, ">");
    put(screen, 45, 1, "Fan loyalty: 24.24");
    lines.menu_shown(MenuWait{menu, 2});
    EXPECT_EQ(lines.frame(screen), "  Program\n> Internet\nFan loyalty: 24.24\n> Internet\n\n")
        << "the date beside the entry the marker left is not said again";
    EXPECT_EQ(lines.whole(),
              "  Program\n> Internet\nFan loyalty: 24.24\nCurrent date: 1996.01.28\n> Internet\n\n");
}

}  // namespace
}  // namespace zolm::test
