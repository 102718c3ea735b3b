// What a screen reader is told in a page: the announcement after a key, the whole
// screen, the status panel and the menu when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/reading.hpp"

namespace zolm::test {
namespace {

using Lines = std::vector<std::string>;

struct Write {
    int column;
    int row;
    const char* text;
};

Screen screen_of(const std::vector<Write>& writes) {
    Screen screen;
    for (const Write& w : writes) {
        int column = w.column;
        for (const char* p = w.text; *p != '\0'; ++p) screen.at(column++, w.row).ch = *p;
    }
    return screen;
}

const std::vector<Write> kDay = {{3, 5, "Program"},
                                 {3, 7, "Internet"},
                                 {3, 9, "Think of new features"},
                                 {3, 11, "Test ZOLM"},
                                 {45, 1, "Fan loyalty: 25.00"},
                                 {45, 5, "Current date: 1996.01.28"}};

Screen day(std::vector<Write> more) {
    std::vector<Write> all = kDay;
    all.insert(all.end(), more.begin(), more.end());
    return screen_of(all);
}

MenuView main_menu(int marked) {
    return MenuView{1, {5, 7, 9, 11}, {"Program", "Internet", "Think of new features", "Test ZOLM"},
                    marked};
}

TEST(Reading, WhatAKeyAnnounces) {
    struct Case {
        const char* name;
        Screen before;
        Screen now;
        int marked;  // 0: no menu waits
        Lines said;
    };
    const Case cases[] = {
        {"the marker moved: the entry, its number and the count",
         day({{1, 5, ">"}}), day({{1, 7, ">"}}), 2, {"Internet, 2 of 4"}},
        {"the marker and a message: the rows, their leading blanks left out",
         day({{1, 5, ">"}}), day({{1, 7, ">"}, {20, 20, "Nothing new."}}), 2,
         {"Program                                   Current date: 1996.01.28", "> Internet",
          "Nothing new."}},
        {"only figures changed: the figures, a row's on one line",
         day({{45, 3, "Current game rating: 30.0%"}, {45, 4, "Bugs: 2\\3"}}),
         day({{45, 3, "Current game rating: 31.5%"}, {45, 4, "Bugs: 1\\4"}}), 0,
         {"31.5%", "1\\4"}},
        {"a key the menu ignores: the marked entry again", day({{1, 9, ">"}}),
         day({{1, 9, ">"}}), 3, {"Think of new features, 3 of 4"}},
        {"a row cleared and nothing more, at a menu: the marked entry",
         day({{1, 5, ">"}, {20, 20, "Nothing new."}}), day({{1, 5, ">"}}), 1, {"Program, 1 of 4"}},
        {"nothing changed and no menu waits: nothing", day({}), day({}), 0, {}},
        {"a new screen: its rows top to bottom", Screen{},
         screen_of({{30, 12, "Press any key"}, {1, 2, "Day 2"}}), 0, {"Day 2", "Press any key"}},
    };
    for (const Case& c : cases) {
        const MenuView menu = main_menu(c.marked);
        const ScreenChange change = screen_change(c.before, c.now, c.marked ? &menu : nullptr);
        EXPECT_EQ(announcement(change), c.said) << c.name;
    }
}

TEST(Reading, TheWholeScreenAndTheMenu) {
    const Screen screen = day({{1, 7, ">"}});
    const MenuView menu = main_menu(2);
    EXPECT_EQ(screen_said(screen, &menu),
              (Lines{"Fan loyalty: 25.00",
                     "Program                                   Current date: 1996.01.28",
                     "> Internet", "Think of new features", "Test ZOLM", "Internet, 2 of 4"}));
    EXPECT_EQ(screen_said(Screen{}, nullptr), Lines{});
    EXPECT_EQ(menu_said(&menu),
              (Lines{"Program", "Internet, marked", "Think of new features", "Test ZOLM"}));
    EXPECT_EQ(menu_said(nullptr), Lines{"No menu is waiting for a choice."});
}

// Each reading says what changed since the last one, however many screens came
// between; the panel's lines are passed on, or it is said that there is none.
TEST(Reading, TheAnnouncerSaysWhatChangedSinceItsLastReading) {
    Announcer announcer;
    const MenuView first = main_menu(1);
    Reading reading = announcer.reading(day({{1, 5, ">"}}), &first, {"Fan loyalty: 25.00"});
    EXPECT_EQ(reading.announcement.size(), 5u) << "the first screen, whole: five rows";
    EXPECT_EQ(reading.panel, Lines{"Fan loyalty: 25.00"});
    EXPECT_EQ(reading.menu.front(), "Program, marked");

    // Two keys answered without a reading (typed ahead): the marker went down twice.
    const MenuView third = main_menu(3);
    reading = announcer.reading(day({{1, 9, ">"}}), &third, {});
    EXPECT_EQ(reading.announcement, Lines{"Think of new features, 3 of 4"});
    EXPECT_EQ(reading.panel, Lines{"No status panel on this screen."});

    reading = announcer.reading(day({{1, 9, ">"}}), nullptr, {});
    EXPECT_EQ(reading.announcement, Lines{}) << "no change and no menu";
    EXPECT_EQ(reading.menu, Lines{"No menu is waiting for a choice."});
}

}  // namespace
}  // namespace zolm::test
