// What a screen reader is told in a page: the announcement after a key, the whole
// screen, the status panel and the menu when asked.
#include <gtest/gtest.h>

#include <optional>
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

// Writes are applied in order, so a later one replaces the characters of an earlier one at the
// same place.
Screen screen_of(const std::vector<Write>& writes) {
    Screen screen;
    for (const Write& w : writes) {
        int column = w.column;
        for (const char* p = w.text; *p != '\0'; ++p) screen.at(column++, w.row).ch = *p;
    }
    return screen;
}

// The date shares row 5 with the first entry, so the cases also show whether a row is split at the
// panel's edge.
const std::vector<Write> kDay = {{3, 5, "Program"},
                                 {3, 7, "Internet"},
                                 {3, 9, "Think of new features"},
                                 {3, 11, "Test ZOLM"},
                                 {45, 1, "Fan loyalty: 25.00"},
                                 {45, 3, "Current game rating: 30.0%"},
                                 {45, 5, "Current date: 1996.01.28"}};
const PanelPlace kPanel{45, 1, 5};

// The extra texts go on top of the day screen. A replacement shorter than the old text leaves the
// old tail standing, so the figures here keep their length.
Screen day(std::vector<Write> more) {
    std::vector<Write> all = kDay;
    all.insert(all.end(), more.begin(), more.end());
    return screen_of(all);
}

// The marked entry counts from 1. The marker itself is not drawn by this; each case writes the ">"
// where it needs it, and the two must agree.
MenuView main_menu(int marked) {
    return MenuView{1, {5, 7, 9, 11}, {"Program", "Internet", "Think of new features", "Test ZOLM"},
                    marked};
}

// The day screen's panel, where the screen shows one.
std::optional<PanelPlace> day_panel(const Screen& screen) {
    // The first letter of "Fan loyalty" stands for the whole panel, so a screen with other text in
    // that cell has none.
    if (screen.at(45, 1).ch != 'F') return std::nullopt;
    return kPanel;
}

TEST(Reading, WhatAKeyAnnounces) {
    struct Case {
        const char* name;
        Screen before;
        Screen now;
        int marked;  // 0: no menu waits
        Lines said;
    };
    // If the marker is all that moved, its entry is said with its number, as in "Internet, 2 of
    // 4". Once another line changed too, the changed rows are said instead, with the ">" kept in
    // "> Internet" and no closing entry. A cleared row has nothing to say, so at a menu the marked
    // entry stands in for it.
    const Case cases[] = {
        {"the marker moved: the entry, its number and the count",
         day({{1, 5, ">"}}), day({{1, 7, ">"}}), 2, {"Internet, 2 of 4"}},
        {"the marker and a message: the lines, their leading blanks left out",
         day({{1, 5, ">"}}), day({{1, 7, ">"}, {20, 20, "Nothing new."}}), 2,
         {"Program", "> Internet", "Nothing new."}},
        {"only figures changed: each with its words",
         day({}), day({{45, 1, "Fan loyalty: 22.10"}, {45, 3, "Current game rating: 27.6%"}}), 0,
         {"Fan loyalty: 22.10", "Current game rating: 27.6%"}},
        {"a message and a figure: the message first",
         day({{1, 9, ">"}}),
         day({{1, 9, ">"}, {20, 20, "Nothing new."}, {45, 3, "Current game rating: 31.5%"}}), 3,
         {"Nothing new.", "Current game rating: 31.5%"}},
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
        // A marked number of 0 passes no menu at all, which is different from a menu that marks
        // nothing. The panel is looked for in the new screen, so the last case, which has none,
        // reads its rows whole.
        const ScreenChange change =
            screen_change(c.before, c.now, c.marked ? &menu : nullptr, day_panel(c.now));
        EXPECT_EQ(announcement(change), c.said) << c.name;
    }
}

TEST(Reading, TheWholeScreenThePanelAndTheMenu) {
    // The marker on row 7 and the menu's second entry describe the same state, so the whole screen
    // says both "> Internet" and, at its end, "Internet, 2 of 4".
    const Screen screen = day({{1, 7, ">"}, {20, 20, "Nothing new."}});
    const MenuView menu = main_menu(2);
    EXPECT_EQ(screen_said(screen, &menu, kPanel),
              (Lines{"Program", "> Internet", "Think of new features", "Test ZOLM", "Nothing new.",
                     "Fan loyalty: 25.00", "Current game rating: 30.0%",
                     "Current date: 1996.01.28", "Internet, 2 of 4"}));
    EXPECT_EQ(screen_said(Screen{}, nullptr, std::nullopt), Lines{});
    EXPECT_EQ(panel_said(screen, kPanel),
              (Lines{"Fan loyalty: 25.00", "Current game rating: 30.0%", "Current date: 1996.01.28"}))
        << "the menu beside it and the message are not its";
    // When asked for something that is not there, the panel and the menu answer with a sentence,
    // whereas an empty screen gives no lines. A player who asks is told that there is nothing to
    // read.
    EXPECT_EQ(panel_said(screen, std::nullopt), Lines{"No status panel on this screen."});
    EXPECT_EQ(menu_said(&menu),
              (Lines{"Program", "Internet, marked", "Think of new features", "Test ZOLM"}));
    EXPECT_EQ(menu_said(nullptr), Lines{"No menu is waiting for a choice."});
}

// Each reading says what changed since the last one, however many screens came
// between; the panel is said where its finder places one.
TEST(Reading, TheAnnouncerSaysWhatChangedSinceItsLastReading) {
    // The announcer keeps the screen of its last reading, so the readings below build on each
    // other and their order cannot change.
    Announcer announcer(day_panel);
    const MenuView first = main_menu(1);
    Reading reading = announcer.reading(day({{1, 5, ">"}}), &first);
    EXPECT_EQ(reading.announcement,
              (Lines{"> Program", "Internet", "Think of new features", "Test ZOLM",
                     "Fan loyalty: 25.00", "Current game rating: 30.0%", "Current date: 1996.01.28"}))
        << "the first screen, whole: the menu, then the panel";
    EXPECT_EQ(reading.panel.front(), "Fan loyalty: 25.00");
    EXPECT_EQ(reading.menu.front(), "Program, marked");

    // Two keys answered without a reading (typed ahead): the marker went down twice.
    const MenuView third = main_menu(3);
    // Compared with the last reading the marker went from row 5 to row 9. The stop at row 7 was
    // never read, so only the entry where it ended is said.
    reading = announcer.reading(day({{1, 9, ">"}}), &third);
    EXPECT_EQ(reading.announcement, Lines{"Think of new features, 3 of 4"});

    // The same screen with a menu would repeat the marked entry; without one there is nothing left
    // to say.
    reading = announcer.reading(day({{1, 9, ">"}}), nullptr);
    EXPECT_EQ(reading.announcement, Lines{}) << "no change and no menu";
    EXPECT_EQ(reading.menu, Lines{"No menu is waiting for a choice."});

    // The menu and the panel vanish here, but cleared rows are silent and the new text is the
    // whole announcement.
    reading = announcer.reading(screen_of({{30, 12, "Press any key"}}), nullptr);
    EXPECT_EQ(reading.announcement, Lines{"Press any key"});
    EXPECT_EQ(reading.panel, Lines{"No status panel on this screen."});

    // Without a finder the panel is not recognised even on a screen that shows one.
    Announcer no_finder;
    EXPECT_EQ(no_finder.reading(day({}), nullptr).panel, Lines{"No status panel on this screen."});
}

}  // namespace
}  // namespace zolm::test
