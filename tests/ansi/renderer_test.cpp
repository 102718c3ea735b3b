// The flush replayed through a small strict terminal must give the model's
// screen back; what it writes must be only what changed.
#include "ansi/renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "support/render_check.hpp"
#include "support/scripted_backend.hpp"
#include "support/vt_screen.hpp"

namespace zolm::test {
namespace {

// Changes single cells picked at random, so a pick may repeat and fewer cells than asked may
// change. The generator is passed by reference and seeded with a constant by the tests, which
// makes a failing run repeatable.
Screen random_screen(std::mt19937& random, Screen screen, int changes) {
    // Two of the eight characters are spaces, so about a quarter of the written cells are blank
    // and short blank runs turn up often.
    const std::string alphabet = "  ab>X.:";
    for (int i = 0; i < changes; ++i) {
        Cell& cell = screen.cells[random() % screen.cells.size()];
        cell.ch = alphabet[random() % alphabet.size()];
        cell.color = static_cast<std::uint8_t>(random() % 17);  // 16: the default colour
    }
    // Columns and rows count from 1, hence the + 1 after the remainder; the cell index above
    // counts from 0.
    screen.cursor_column = static_cast<int>(random() % kColumns) + 1;
    screen.cursor_row = static_cast<int>(random() % kRows) + 1;
    return screen;
}

// A change like the game's: words in a few colours written into a row, or a
// tail, a stretch or the bottom of the screen blanked.
Screen edited_screen(std::mt19937& random, Screen screen) {
    const int row = static_cast<int>(random() % kRows) + 1;
    int column = static_cast<int>(random() % kColumns) + 1;
    // Blanks in reading order, both ends included: the first row from from_column, rows between in
    // full, the last row up to to_column. From column 70 of row 24 to the end of the screen that
    // is the tail of row 24 and all of row 25. The blanks get differing colours on purpose, since
    // a blank's colour must not matter to the flush.
    const auto blank = [&screen](int from_column, int from_row, int to_column, int to_row) {
        for (int r = from_row; r <= to_row; ++r)
            for (int c = r == from_row ? from_column : 1; c <= (r == to_row ? to_column : kColumns);
                 ++c)
                screen.at(c, r) = Cell{' ', static_cast<std::uint8_t>(c % 17)};
    };
    // Words are twice as likely as each of the three kinds of blanking.
    switch (random() % 5) {
        case 0:
        case 1:
            // Writes one to six words, as the count runs down to 0 inclusive, and stops at the
            // right edge: text is never carried into the next row.
            for (int words = static_cast<int>(random() % 6); words >= 0 && column <= kColumns;
                 --words) {
                // The list mixes normal colours, bright ones and the default, so neighbouring
                // words often need a change of brightness.
                const auto color =
                    static_cast<std::uint8_t>(std::array{2, 3, 7, 14, 15, 16}[random() % 6]);
                // With only three letters, a new word often repeats some of the cells it lands on,
                // which leaves unchanged cells inside a changed stretch.
                for (int n = static_cast<int>(random() % 9) + 1; n > 0 && column <= kColumns; --n)
                    screen.at(column++, row) = Cell{static_cast<char>('a' + random() % 3), color};
                // A gap of up to two columns keeps its old cells, the case where the renderer must
                // choose between writing them again and moving past them.
                column += static_cast<int>(random() % 3);
            }
            break;
        case 2: blank(column, row, kColumns, row); break;
        case 3:
            // One to 20 cells, held to the row: from column 70 a draw of 19 would reach 89 and is
            // cut to the last column.
            blank(column, row, std::min(kColumns, column + static_cast<int>(random() % 20)), row);
            break;
        case 4: blank(column, row, kColumns, kRows); break;
    }
    screen.cursor_column = static_cast<int>(random() % kColumns) + 1;
    screen.cursor_row = static_cast<int>(random() % kRows) + 1;
    return screen;
}

// An empty string means no difference was found. The ASSERT leaves only this helper, not the test
// that called it, so a test goes on with its next terminal size.
void replay(const std::vector<Screen>& screens, int rows = kRows) {
    ASSERT_EQ(replay_through_terminal(screens, rows), "");
}

TEST(Renderer, RandomScreensComeBack) {
    std::mt19937 random(7);
    // A terminal of just the right height, one that lacks the last row, and one with rows to spare
    // below the picture.
    for (int rows : {kRows, kRows - 1, 40}) {
        std::vector<Screen> screens;
        // Kept across the loop, so each screen is a change to the one before it and the flush has
        // a difference to work out.
        Screen screen;
        for (int i = 0; i < 300; ++i) {
            // Mostly small changes, now and then a screenful.
            const int changes = i % 25 == 0 ? 4000 : static_cast<int>(random() % 40);
            screen = random_screen(random, screen, changes);
            screens.push_back(screen);
        }
        SCOPED_TRACE("terminal rows " + std::to_string(rows));
        replay(screens, rows);
    }
}

TEST(Renderer, EditedScreensComeBack) {
    std::mt19937 random(11);
    for (int rows : {kRows, kRows - 1, 40}) {
        std::vector<Screen> screens;
        Screen screen;
        for (int i = 0; i < 2000; ++i) {
            screen = edited_screen(random, screen);
            screens.push_back(screen);
        }
        SCOPED_TRACE("terminal rows " + std::to_string(rows));
        replay(screens, rows);
    }
}

// Writing the last column of the last row is where a terminal may wrap and scroll the picture. The
// second screen differs in that one cell only, so the corner is also written by itself, with the
// cursor resting there.
TEST(Renderer, FullScreenIncludingTheCornerNeverScrolls) {
    Screen full;
    for (Cell& cell : full.cells) cell = Cell{'#', 14};
    full.cursor_column = kColumns;
    full.cursor_row = kRows;
    Screen other = full;
    other.at(kColumns, kRows) = Cell{'x', 3};
    replay({full, other});
}

TEST(Renderer, UnchangedScreenWritesNothing) {
    std::mt19937 random(3);
    const Screen screen = random_screen(random, Screen{}, 500);
    Renderer renderer;
    // A new renderer does not know what the terminal shows, so its first flush has to write
    // something.
    EXPECT_FALSE(renderer.flush(screen).empty());
    EXPECT_EQ(renderer.flush(screen), "");
    Screen recoloured_blanks = screen;
    for (Cell& cell : recoloured_blanks.cells)
        if (cell.ch == ' ') cell.color = 4;
    EXPECT_EQ(renderer.flush(recoloured_blanks), "") << "a blank looks the same in every colour";
}

// A full screen of text in two colours, the cursor at its top left.
Screen text_screen() {
    // Every cell holds a letter and differs from its neighbours, so each blanked or replaced cell
    // is a real change and no erasing comes for free.
    Screen screen;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            screen.at(column, row) = Cell{static_cast<char>('a' + (column + row) % 26),
                                          static_cast<std::uint8_t>(row % 2 == 0 ? 3 : 14)};
    return screen;
}

TEST(Renderer, BlankStretchesAndShortGapsTakeFewBytes) {
    struct Case {
        const char* what;
        void (*change)(Screen&);
        // The bounds leave no slack. The bottom half takes 7 bytes to move to row 13, column 6, 3
        // to erase to the end and 3 to go home: 13. The stretch takes 7 to move, 5 to erase 31
        // cells and 3 home: 15.
        std::size_t most;
    };
    // Each bound includes the cursor's way back to the top left.
    const Case cases[] = {
        {"the bottom half blanked",
         [](Screen& s) { std::fill(s.cells.begin() + 12 * kColumns + 5, s.cells.end(), Cell{}); },
         13},
        {"a row's tail blanked",
         [](Screen& s) { std::fill(&s.at(30, 7), &s.at(kColumns, 7) + 1, Cell{}); }, 13},
        {"a stretch within a row blanked",
         [](Screen& s) { std::fill(&s.at(30, 7), &s.at(60, 7) + 1, Cell{}); }, 15},
        {"three cells with one unchanged between each",
         [](Screen& s) {
             // Moving takes 7 bytes, the five cells from 40 to 44 take 5 and going home 3,
             // together 15. Writing an unchanged letter again costs one byte, less than an escape
             // sequence to skip it.
             for (int column : {40, 42, 44}) s.at(column, 9).ch = '#';
         },
         15},
        {"the first cell of every other row",
         [](Screen& s) {
             // Moving to row 3 and writing takes 5 bytes, then a carriage return, two line feeds
             // and the mark take 4 for each further row, and going home 3: 16. Addressing each row
             // by number would take 18. The rows are all odd, so no colour change is needed.
             for (int row : {3, 5, 7}) s.at(1, row).ch = '#';
         },
         16},
    };
    for (const Case& c : cases) {
        Screen before = text_screen();
        Screen after = before;
        c.change(after);
        Renderer renderer;
        VtScreen terminal;
        // The first picture goes out before anything is measured, so the bytes counted below are
        // the change alone.
        terminal.feed(renderer.flush(before));
        const std::string bytes = renderer.flush(after);
        terminal.feed(bytes);
        // Checked along with the length, as a flush that wrote too little would pass the bound
        // easily.
        EXPECT_EQ(compare_shown(terminal, after), "") << c.what;
        EXPECT_LE(bytes.size(), c.most) << c.what << ": " << bytes;
    }
}

TEST(Renderer, ColourChangesResetBrightnessWhenLeavingBright) {
    struct Case {
        std::uint8_t from, to;
        const char* sgr;
    };
    // Colours 8 to 15 are the bright ones. Red and blue swap places between these numbers and the
    // terminal's: 3 is binary 011, which becomes 110, so 36; 14 is 8 + 6, and 6 becomes 3, so 93.
    // Only a step from bright to normal carries the extra 0.
    for (const Case& c :
         {Case{14, 3, "\x1b[0;36m"}, Case{14, kDefaultColor, "\x1b[m"}, Case{3, 14, "\x1b[93m"},
          Case{3, kDefaultColor, "\x1b[m"}, Case{14, 15, "\x1b[97m"}, Case{2, 0, "\x1b[30m"},
          Case{8, 9, "\x1b[94m"}, Case{kDefaultColor, 7, "\x1b[37m"}}) {
        Screen screen;
        screen.at(1, 1) = Cell{'a', c.from};
        screen.at(2, 1) = Cell{'b', c.to};
        screen.cursor_column = 3;
        Renderer renderer;
        const std::string bytes = renderer.flush(screen);
        // The two cells are neighbours, so the colour sequence must be all that stands between the
        // letters; a cursor move or a second sequence there would break the match.
        const std::string expected = std::string("a") + c.sgr + "b";
        EXPECT_NE(bytes.find(expected), std::string::npos)
            << int(c.from) << " -> " << int(c.to) << ": " << bytes;
    }
}

TEST(Renderer, ShortTerminalGetsNoRow25) {
    Screen screen;
    screen.at(1, 24) = Cell{'y', 2};
    screen.at(5, 25) = Cell{'z', 2};
    screen.cursor_column = 5;
    screen.cursor_row = 25;
    Renderer renderer;
    // Must come before the flush, as the renderer has no other word of the terminal's height here;
    // the cell and the cursor in row 25 are then both out of reach.
    renderer.set_rows(24);
    VtScreen terminal(kColumns, 24);  // records a move below its last row as an error
    terminal.feed(renderer.flush(screen));
    EXPECT_EQ(compare_shown(terminal, screen, 24), "");
    EXPECT_EQ(terminal.cursor_row(), 24);
}

TEST(Renderer, InvalidateRedrawsEverythingOverGarbage) {
    std::mt19937 random(5);
    const Screen screen = random_screen(random, Screen{}, 800);
    Renderer renderer;
    VtScreen terminal;
    terminal.feed(renderer.flush(screen));
    // Written behind the renderer's back: it spoils cells and also leaves the cursor and the
    // colour where the renderer does not expect them.
    terminal.feed("\x1b[3;3Hgarbage\x1b[93m over it");
    // Without this the next flush would find the screen unchanged and write nothing, and the
    // garbage would stay.
    renderer.invalidate();
    terminal.feed(renderer.flush(screen));
    EXPECT_EQ(compare_shown(terminal, screen), "");
}

TEST(Renderer, SizeNoticeFitsAnyWindow) {
    for (auto [columns, rows] : {std::pair{1, 1}, {6, 2}, {12, 4}, {40, 10}, {79, 30}, {200, 23}}) {
        Renderer renderer;
        VtScreen terminal(columns, rows);
        terminal.feed(renderer.size_notice(columns, rows));
        EXPECT_EQ(terminal.errors(), "") << columns << "x" << rows;
        EXPECT_FALSE(terminal.scrolled()) << columns << "x" << rows;
        EXPECT_TRUE(terminal.cursor_visible());
        std::string text;  // the rows' words, one space between rows
        for (int row = 1; row <= rows; ++row) {
            std::string line;
            for (int column = 1; column <= columns; ++column) line += terminal.at(column, row).ch;
            // On a blank row the search finds nothing and returns npos, which plus one wraps to 0,
            // so the whole line is erased and the row is passed over.
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(text.rfind('P', 0), 0u) << columns << "x" << rows;
        // The smallest window the game plays in: row 25 is drawn only when there.
        const std::string size = std::to_string(kColumns) + "x" + std::to_string(kRows - 1);
        // The sentence is 38 characters long, so 40 columns hold it in one row; narrower windows
        // need it broken over several. The smallest ones need only show its beginning, a P even in
        // a window of a single cell.
        if (columns >= 40 || rows >= 5) {
            EXPECT_EQ(text, "Please make the window at least " + size + ".") << columns << "x" << rows;
        }
    }
}

TEST(Renderer, LeaveResetsColourShowsCursorAndStepsBelowThePicture) {
    Screen screen;
    screen.at(3, 5) = Cell{'q', 14};
    screen.cursor_column = 10;
    screen.cursor_row = 2;
    Renderer renderer;
    VtScreen terminal;
    terminal.feed(renderer.flush(screen));
    // Hides the cursor without the renderer knowing, so leave() has to show it again
    // unconditionally.
    terminal.feed("\x1b[?25l");
    terminal.feed(renderer.leave());
    EXPECT_EQ(terminal.errors(), "");
    EXPECT_EQ(terminal.color(), kDefaultColor);
    EXPECT_TRUE(terminal.cursor_visible());
    // The lowest drawn cell is in row 5, so the prompt belongs in row 6, although the screen's own
    // cursor stood in row 2.
    EXPECT_EQ(terminal.cursor_row(), 6);
    EXPECT_EQ(terminal.cursor_column(), 1);
    EXPECT_FALSE(terminal.scrolled());

    screen.at(1, kRows) = Cell{'z', 2};  // a full picture: the prompt goes below it
    Renderer full;
    // Gives the renderer room below the picture; with row 25 in use, the line after it exists only
    // in a taller terminal.
    full.set_rows(30);
    VtScreen tall(kColumns, 30);
    tall.feed(full.flush(screen));
    tall.feed(full.leave());
    EXPECT_EQ(tall.cursor_row(), kRows + 1);
}

}  // namespace
}  // namespace zolm::test
