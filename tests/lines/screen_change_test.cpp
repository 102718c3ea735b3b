// What changed between two screens, as the line mode and a screen reader say it: by
// region, the menus and messages first, then the panel's lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/menu.hpp"
#include "lines/screen_change.hpp"

namespace zolm::test {
namespace {

struct Write {
    int column;
    int row;
    const char* text;
};

// The colour is a parameter so that a test can build two screens with the same text in different
// colours.
Screen screen_of(const std::vector<Write>& writes, std::uint8_t color = 7) {
    Screen screen;
    for (const Write& w : writes) {
        int column = w.column;
        for (const char* p = w.text; *p != '\0'; ++p) screen.at(column++, w.row) = Cell{*p, color};
    }
    return screen;
}

// The day screen's main menu: four entries on rows 5 to 11 beside a status panel.
MenuView main_menu(int marked) {
    return MenuView{1, {5, 7, 9, 11}, {"Program", "Internet", "Think of new features", "Test ZOLM"},
                    marked};
}

// Row 5 holds the first entry and the date, and rows 1 and 2 hold panel lines alone, so both kinds
// of row occur inside the panel's place.
const std::vector<Write> kDay = {{3, 5, "Program"},
                                 {3, 7, "Internet"},
                                 {3, 9, "Think of new features"},
                                 {3, 11, "Test ZOLM"},
                                 {45, 1, "Fan loyalty: 25.00"},
                                 {45, 2, "2 hours 0 minutes left"},
                                 {45, 5, "Current date: 1996.01.28"}};
// Column 45 is the panel's left edge, and its rows run from 1 to 5. Entries on rows 7 to 11 lie
// below it.
const PanelPlace kPanel{45, 1, 5};

// A short text can change part of a line: "3" written at column 45 of row 2 turns "2 hours 0
// minutes left" into "3 hours 0 minutes left".
Screen day(std::vector<Write> more) {
    std::vector<Write> all = kDay;
    all.insert(all.end(), more.begin(), more.end());
    return screen_of(all);
}

// A left line (row, text) or a panel line (row, text, true).
struct Said {
    int row;
    std::string text;
    bool panel = false;
    friend bool operator==(const Said&, const Said&) = default;
    // GoogleTest prints values through this operator, so a failed comparison shows rows and texts
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Said& s) {
        return out << s.row << (s.panel ? " panel " : " ") << '"' << s.text << '"';
    }
};

// Reduces the changed lines to the three fields the cases spell out, in the order they came; the
// order is part of what is compared.
std::vector<Said> said(const ScreenChange& change) {
    std::vector<Said> lines;
    for (const ChangedLine& l : change.lines) lines.push_back({l.row, l.text, l.panel});
    return lines;
}

TEST(ScreenChange, RowsThatChangedInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<Write> before;
        std::vector<Write> now;
        std::vector<Said> lines;
    };
    // In the last case the bytes 0x1b and 0x7f are control characters. Each becomes one "?", so
    // the text keeps its length and a terminal that prints it does not take it for an escape
    // sequence.
    const Case cases[] = {
        {"nothing changed", {{3, 2, "Hello"}}, {{3, 2, "Hello"}}, {}},
        {"a row written, leading blanks kept", {}, {{3, 2, "Hello"}}, {{2, "  Hello"}}},
        {"top to bottom, whatever the order of writing",
         {},
         {{1, 20, "low"}, {1, 3, "high"}},
         {{3, "high"}, {20, "low"}}},
        {"a row cleared is not said", {{1, 4, "Gone"}, {1, 6, "Stays"}}, {{1, 6, "Stays"}}, {}},
        {"a row cleared beside one that changed",
         {{1, 4, "Gone"}, {1, 6, "12"}},
         {{1, 6, "13"}},
         {{6, "13"}}},
        {"a row is said whole, not the figure alone",
         {{1, 4, "Rating - 30.0 > 31.0"}},
         {{1, 4, "Rating - 30.0 > 31.5"}},
         {{4, "Rating - 30.0 > 31.5"}}},
        {"a byte that is not printable", {}, {{1, 1, "a\x1b[Kb\x7f"}}, {{1, "a?[Kb?"}}},
    };
    for (const Case& c : cases) {
        // No menu and no panel place are given, so each row is one line, nothing can be marked,
        // and marker_only must stay false even where rows changed.
        const ScreenChange change =
            screen_change(screen_of(c.before), screen_of(c.now), nullptr, std::nullopt);
        EXPECT_EQ(said(change), c.lines) << c.name;
        EXPECT_FALSE(change.marker_only) << c.name;
        EXPECT_FALSE(change.marked) << c.name;
    }
}

// Green and cyan differ in every written cell, yet the characters agree, and they alone decide
// whether a row is said.
TEST(ScreenChange, AColourAloneIsNoChange) {
    const Screen green = screen_of({{1, 1, "Press any key"}}, 2);
    const Screen cyan = screen_of({{1, 1, "Press any key"}}, 3);
    EXPECT_TRUE(screen_change(green, cyan, nullptr, std::nullopt).lines.empty());
}

// Beside the panel a row is two lines: its part left of the panel's edge and the
// panel's part, each said when it changed; the panel's lines come after all the rest.
TEST(ScreenChange, ThePanelIsSaidApartFromTheMenuAndTheMessages) {
    struct Case {
        const char* name;
        Screen before;
        Screen now;
        int marked;  // 0: no menu waits
        std::vector<Said> lines;
        bool marker_only;
    };
    // marker_only needs a change, and the change must be the marker's: an ignored key leaves it
    // false, and so does a "*" in the marker column on row 6, which has no entry. When the marker
    // wraps from row 11 to row 5, the lines still come in row order, not in the order of the move.
    // Row 13 lies below the panel's place, so text at column 45 is an ordinary line with its 44
    // leading blanks.
    const Case cases[] = {
        {"the first screen: the menu, then the panel", Screen{}, day({{1, 5, ">"}}), 1,
         {{5, "> Program"},
          {7, "  Internet"},
          {9, "  Think of new features"},
          {11, "  Test ZOLM"},
          {1, "Fan loyalty: 25.00", true},
          {2, "2 hours 0 minutes left", true},
          {5, "Current date: 1996.01.28", true}},
         false},
        {"the marker moved on the panel's row: the entries alone", day({{1, 5, ">"}}),
         day({{1, 7, ">"}}), 2, {{5, "  Program"}, {7, "> Internet"}}, true},
        {"the marker wrapped to the top", day({{1, 11, ">"}}), day({{1, 5, ">"}}), 1,
         {{5, "> Program"}, {11, "  Test ZOLM"}}, true},
        {"a key the menu ignores", day({{1, 7, ">"}}), day({{1, 7, ">"}}), 2, {}, false},
        {"a figure of the panel: its line, with its words", day({}),
         day({{45, 1, "Fan loyalty: 22.10"}, {45, 2, "3"}}), 0,
         {{1, "Fan loyalty: 22.10", true}, {2, "3 hours 0 minutes left", true}}, false},
        {"a message below and the time: the message first", day({{1, 9, ">"}}),
         day({{1, 9, ">"}, {20, 20, "You've developed a new very cool feature!"},
              {45, 2, "1 hours 30 minutes left"}}),
         3,
         {{20, "                   You've developed a new very cool feature!"},
          {2, "1 hours 30 minutes left", true}},
         false},
        {"the marker column off the entries", day({{1, 5, ">"}}), day({{1, 5, ">"}, {1, 6, "*"}}),
         1, {{6, "*"}}, false},
        {"a panel line cleared is not said", day({{45, 3, "Current game rating: 30.0%"}}), day({}),
         0, {}, false},
        {"below the panel's place a row is whole", day({}),
         day({{1, 8, "> Change policy to \"All reports are welcome\"."}, {45, 13, "left"}}), 0,
         {{8, "> Change policy to \"All reports are welcome\"."},
          {13, std::string(44, ' ') + "left"}},
         false},
    };
    for (const Case& c : cases) {
        const MenuView menu = main_menu(c.marked);
        // The place is given for all the cases, even where the old screen is empty, since the
        // split of the rows depends on it and not on what they hold.
        const ScreenChange change = screen_change(c.before, c.now, c.marked ? &menu : nullptr, kPanel);
        EXPECT_EQ(said(change), c.lines) << c.name;
        EXPECT_EQ(change.marker_only, c.marker_only) << c.name;
        // The marked entry carries its text, its number from 1 and the number of entries; the
        // subtraction turns that number into an index.
        if (c.marked) {
            EXPECT_EQ(change.marked, (MarkedEntry{menu.entries[c.marked - 1], c.marked, 4}))
                << c.name;
        }
    }
}

// A row that holds both, read where there is no panel (its place not known): one line.
TEST(ScreenChange, WithoutThePanelsPlaceARowIsOneLine) {
    // "  Program" takes 9 columns, so 35 blanks lead up to the date at column 45. Row 7 has no
    // text there and ends after its entry.
    const ScreenChange change = screen_change(day({{1, 5, ">"}}), day({{1, 7, ">"}}),
                                              nullptr, std::nullopt);
    EXPECT_EQ(said(change), (std::vector<Said>{
                                {5, "  Program" + std::string(35, ' ') + "Current date: 1996.01.28"},
                                {7, "> Internet"}}));
}

// The ">" on row 6 stands between two entries. A menu waits, but its marked number is 0, so no
// entry may be reported.
TEST(ScreenChange, AMarkerOffTheEntriesMarksNone) {
    const Screen screen = screen_of({{3, 5, "Program"}, {1, 6, ">"}});
    const MenuView menu = main_menu(0);
    EXPECT_FALSE(screen_change(screen, screen, &menu, std::nullopt).marked);
}

TEST(ScreenChange, TheMenuAsTheSelectorShowsIt) {
    // The rows follow from the top row and the step: 6, then 6 + 3 = 9. The first entry ends in
    // two blanks, which the view must cut so that they are not read out with it.
    Menu menu{.marker_column = 2, .text_column = 4, .top_row = 6, .step = 3,
              .entries = {"Check mail.  ", "Upload new version."}};
    const MenuView view = view_of(MenuWait{menu, 2});
    EXPECT_EQ(view.marker_column, 2);
    EXPECT_EQ(view.rows, (std::vector<int>{6, 9}));
    EXPECT_EQ(view.entries, (std::vector<std::string>{"Check mail.", "Upload new version."}));
    EXPECT_EQ(view.marked, 2);
}

TEST(ScreenChange, TheWholeScreenIsEveryLineThatIsNotBlank) {
    // Row 1 now has a text on both sides of the edge and must give two lines: the message in its
    // place among the rows, the panel's part after row 25.
    const Screen screen = day({{1, 1, "The day is over."}, {1, 5, ">"}, {10, 25, "end"}});
    const MenuView menu = main_menu(1);
    const ScreenChange change = whole_screen(screen, &menu, kPanel);
    EXPECT_EQ(said(change), (std::vector<Said>{{1, "The day is over."},
                                               {5, "> Program"},
                                               {7, "  Internet"},
                                               {9, "  Think of new features"},
                                               {11, "  Test ZOLM"},
                                               {25, "         end"},
                                               {1, "Fan loyalty: 25.00", true},
                                               {2, "2 hours 0 minutes left", true},
                                               {5, "Current date: 1996.01.28", true}}));
    EXPECT_EQ(change.marked, (MarkedEntry{"Program", 1, 4}));
    // The whole screen is not a comparison, so it never counts as a move of the marker, even with
    // a menu waiting.
    EXPECT_FALSE(change.marker_only);
}

}  // namespace
}  // namespace zolm::test
