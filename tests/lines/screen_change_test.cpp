// What changed between two screens, as the line mode and a screen reader say it.
#include <gtest/gtest.h>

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

struct Said {
    int row;
    std::string text;
    std::vector<std::string> words;
    friend bool operator==(const Said&, const Said&) = default;
};

std::vector<Said> said(const ScreenChange& change) {
    std::vector<Said> rows;
    for (const ChangedRow& r : change.rows) rows.push_back({r.row, r.text, r.words});
    return rows;
}

TEST(ScreenChange, RowsThatChangedInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<Write> before;
        std::vector<Write> now;
        std::vector<Said> rows;
        bool figures_only;
    };
    const Case cases[] = {
        {"nothing changed", {{3, 2, "Hello"}}, {{3, 2, "Hello"}}, {}, false},
        {"a row written, leading blanks kept", {}, {{3, 2, "Hello"}}, {{2, "  Hello", {"Hello"}}},
         false},
        {"top to bottom, whatever the order of writing",
         {},
         {{1, 20, "low"}, {1, 3, "high"}},
         {{3, "high", {"high"}}, {20, "low", {"low"}}},
         false},
        {"a row cleared is not said", {{1, 4, "Gone"}, {1, 6, "Stays"}}, {{1, 6, "Stays"}}, {},
         false},
        {"a row cleared beside one that changed",
         {{1, 4, "Gone"}, {1, 6, "12"}},
         {{1, 6, "13"}},
         {{6, "13", {"13"}}},
         false},
        {"only the words that changed",
         {{46, 3, "2 hours 0 minutes left"}},
         {{46, 3, "1 hours 30 minutes left"}},
         {{3, std::string(45, ' ') + "1 hours 30 minutes left", {"1", "30", "minutes", "left"}}},
         false},
        {"a figure that changed",
         {{46, 2, "Fan loyalty: 25.00"}},
         {{46, 2, "Fan loyalty: 25.10"}},
         {{2, std::string(45, ' ') + "Fan loyalty: 25.10", {"25.10"}}},
         true},
        {"a figure that shrank",
         {{1, 4, "Current game rating: 100.0%"}},
         {{1, 4, "Current game rating: 99.0%"}},
         {{4, "Current game rating: 99.0%", {"99.0%"}}},
         true},
        {"figures in two rows",
         {{1, 2, "Fan loyalty: 25.00"}, {1, 4, "Current game rating: 30.0%"}},
         {{1, 2, "Fan loyalty: 26.00"}, {1, 4, "Current game rating: 31.0%"}},
         {{2, "Fan loyalty: 26.00", {"26.00"}}, {4, "Current game rating: 31.0%", {"31.0%"}}},
         true},
        {"a figure and a word",
         {{1, 2, "Fan loyalty: 25.00"}, {1, 9, "Got it!"}},
         {{1, 2, "Fan loyalty: 26.00"}, {1, 9, "Not yet"}},
         {{2, "Fan loyalty: 26.00", {"26.00"}}, {9, "Not yet", {"Not", "yet"}}},
         false},
        {"a figure whose word went away",
         {{1, 2, "rating: 30.0% up"}},
         {{1, 2, "rating: 31.0%"}},
         {{2, "rating: 31.0%", {"31.0%"}}},
         false},
        {"a byte that is not printable", {}, {{1, 1, "a\x1b[Kb\x7f"}}, {{1, "a?[Kb?", {"a?[Kb?"}}},
         false},
    };
    for (const Case& c : cases) {
        const ScreenChange change = screen_change(screen_of(c.before), screen_of(c.now), nullptr);
        EXPECT_EQ(said(change), c.rows) << c.name;
        EXPECT_EQ(change.figures_only, c.figures_only) << c.name;
        EXPECT_FALSE(change.marker_only) << c.name;
        EXPECT_FALSE(change.marked) << c.name;
    }
}

TEST(ScreenChange, AColourAloneIsNoChange) {
    const Screen green = screen_of({{1, 1, "Press any key"}}, 2);
    const Screen cyan = screen_of({{1, 1, "Press any key"}}, 3);
    const ScreenChange change = screen_change(green, cyan, nullptr);
    EXPECT_TRUE(change.rows.empty());
    EXPECT_FALSE(change.figures_only);
}

TEST(ScreenChange, TheMenuAndItsMarker) {
    const std::vector<Write> entries = {
        {3, 5, "Program"},   {3, 7, "Internet"},
        {3, 9, "Think of new features"}, {3, 11, "Test ZOLM"},
        {46, 5, "Fan loyalty: 25.00"}};
    auto with = [&](std::vector<Write> more) {
        std::vector<Write> all = entries;
        all.insert(all.end(), more.begin(), more.end());
        return screen_of(all);
    };
    const std::string panel = std::string(36, ' ') + "Fan loyalty: 25.00";
    struct Case {
        const char* name;
        Screen before;
        Screen now;
        int marked;
        std::vector<Said> rows;
        bool marker_only;
    };
    const Case cases[] = {
        {"the marker moved down",
         with({{1, 5, ">"}}),
         with({{1, 7, ">"}}),
         2,
         {{5, "  Program" + panel, {}}, {7, "> Internet", {">"}}},
         true},
        {"the marker wrapped to the top",
         with({{1, 11, ">"}}),
         with({{1, 5, ">"}}),
         1,
         {{5, "> Program" + panel, {">"}}, {11, "  Test ZOLM", {}}},
         true},
        {"a key the menu ignores", with({{1, 7, ">"}}), with({{1, 7, ">"}}), 2, {}, false},
        {"the marker and a message",
         with({{1, 5, ">"}}),
         with({{1, 7, ">"}, {1, 20, "Nothing new."}}),
         2,
         {{5, "  Program" + panel, {}},
          {7, "> Internet", {">"}},
          {20, "Nothing new.", {"Nothing", "new."}}},
         false},
        {"the marker column off the entries",
         with({{1, 5, ">"}}),
         with({{1, 5, ">"}, {1, 6, "*"}}),
         1,
         {{6, "*", {"*"}}},
         false},
        {"the first screen of a menu", Screen{}, with({{1, 5, ">"}}), 1,
         {{5, "> Program" + panel, {">", "Program", "Fan", "loyalty:", "25.00"}},
          {7, "  Internet", {"Internet"}},
          {9, "  Think of new features", {"Think", "of", "new", "features"}},
          {11, "  Test ZOLM", {"Test", "ZOLM"}}},
         false},
    };
    for (const Case& c : cases) {
        const MenuView menu = main_menu(c.marked);
        const ScreenChange change = screen_change(c.before, c.now, &menu);
        EXPECT_EQ(said(change), c.rows) << c.name;
        EXPECT_EQ(change.marker_only, c.marker_only) << c.name;
        EXPECT_FALSE(change.figures_only) << c.name;
        ASSERT_TRUE(change.marked) << c.name;
        EXPECT_EQ(*change.marked, (MarkedEntry{menu.entries[c.marked - 1], c.marked, 4})) << c.name;
    }
}

TEST(ScreenChange, AMarkerOffTheEntriesMarksNone) {
    const Screen screen = screen_of({{3, 5, "Program"}, {1, 6, ">"}});
    const MenuView menu = main_menu(0);
    EXPECT_FALSE(screen_change(screen, screen, &menu).marked);
}

TEST(ScreenChange, TheMenuAsTheSelectorShowsIt) {
    Menu menu{.marker_column = 2, .text_column = 4, .top_row = 6, .step = 3,
              .entries = {"Check mail.  ", "Upload new version."}};
    const MenuView view = view_of(MenuWait{menu, 2});
    EXPECT_EQ(view.marker_column, 2);
    EXPECT_EQ(view.rows, (std::vector<int>{6, 9}));
    EXPECT_EQ(view.entries, (std::vector<std::string>{"Check mail.", "Upload new version."}));
    EXPECT_EQ(view.marked, 2);
}

TEST(ScreenChange, TheWholeScreenIsEveryRowThatIsNotBlank) {
    const Screen screen =
        screen_of({{1, 1, "top"}, {1, 5, ">"}, {3, 5, "Program"}, {10, 25, "end"}});
    const MenuView menu = main_menu(1);
    const ScreenChange change = whole_screen(screen, &menu);
    EXPECT_EQ(said(change), (std::vector<Said>{{1, "top", {"top"}},
                                               {5, "> Program", {">", "Program"}},
                                               {25, "         end", {"end"}}}));
    EXPECT_EQ(change.marked, (MarkedEntry{"Program", 1, 4}));
    EXPECT_FALSE(change.marker_only);
    EXPECT_FALSE(whole_screen(screen_of({{1, 1, "42"}}), nullptr).figures_only);
}

}  // namespace
}  // namespace zolm::test
