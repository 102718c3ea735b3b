// The status and knowledge panels: their texts, what they leave behind, the cursor.
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "support/scripted_backend.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// Draws the panels on the console and reads the resulting cells back. The fixture starts each test
// from a new game with 12 minor and 5 major bugs; a test then sets fields of the global game,
// draws, and compares rows from column 45 on. Drawing a panel does not clear what was there, so a
// test that draws several times either calls clear_screen between or expects the leftovers. The
// last test goes the other way and asks status_panel_place to find the panel on a screen.
class Panels : public ::testing::Test {
protected:
    void SetUp() override { start_new_game(12, 5); }
    // The panel's text on `row`, from column 45.
    static std::string panel_row(int row) { return row_text(console().screen(), row).substr(44); }
};

TEST_F(Panels, StatusPanelOfANewGame) {
    draw_status_panel();
    const Screen& s = console().screen();
    EXPECT_EQ(row_text(s, 1), std::string(44, ' ') + "Fan loyalty: 25.00");
    EXPECT_EQ(panel_row(2), "2 hours 0 minutes left");
    EXPECT_EQ(panel_row(3), "Current game rating: 30.0%");
    EXPECT_EQ(panel_row(4), "Current ZOLM version: Gamma 1");
    EXPECT_EQ(panel_row(5), "Current date: 1996.01.28");
    // Blank rows need row_text: it drops trailing blanks, and the substr(44) in panel_row throws
    // on a text shorter than 44 characters.
    for (int row = 6; row <= kRows; ++row) EXPECT_EQ(row_text(s, row), "") << row;
    EXPECT_EQ(s.cursor_column, 1);
    // The listings of the site and Projects menus start on this row when debug mode is off.
    EXPECT_EQ(s.cursor_row, 2);
    EXPECT_EQ(s.at(45, 1).color, 3);
}

TEST_F(Panels, MinutesAsHoursAndMinutes) {
    const std::pair<int, const char*> cases[] = {
        {120, "2 hours 0 minutes left"},  {75, "1 hours 15 minutes left"},
        {59, "0 hours 59 minutes left"},  {225, "3 hours 45 minutes left"},
        {0, "0 hours 0 minutes left"},    {-45, "0 hours 0 minutes left"},
        {-1, "0 hours 0 minutes left"},
    };
    for (const auto& [minutes, text] : cases) {
        // Without this, the 23 characters for 225 minutes would leave a t behind the 22 characters
        // for 0.
        clear_screen();
        game.minutes_left = static_cast<std::int16_t>(minutes);
        draw_status_panel();
        EXPECT_EQ(panel_row(2), text) << minutes;
        // Drawing has a side effect: a negative value in the game is set to 0, not only shown as
        // 0, so the -45 is gone afterwards.
        EXPECT_EQ(game.minutes_left, minutes < 0 ? 0 : minutes) << "the field itself is raised";
    }
}

TEST_F(Panels, RatingVersionLoyaltyAndDate) {
    struct Case {
        double rating, version, loyalty;
        std::uint16_t year, month, day;
        const char* rating_text;
        const char* version_text;
        const char* loyalty_text;
        const char* date_text;
    };
    // A version below 1 shows as hundredths, so 0.07 is Gamma 7 and 0.999 rounds to Gamma 100;
    // from 1 on it is a plain number with two decimals. A rating of 12.25 has an exact binary
    // value and goes up to 12.3, where rounding halves to even would give 12.2.
    const Case cases[] = {
        {99.96, 0.25, 1.0, 1996, 12, 5, "100.0%", "Gamma 25", "1.00", "1996.12.05"},
        {29.424242424242426, 1.0, 24.242424242424242, 1997, 1, 30, "29.4%", "1.00", "24.24",
         "1997.01.30"},
        {0.04, 1.25, 100.0, 1997, 10, 1, "0.0%", "1.25", "100.00", "1997.10.01"},
        {50, 0.999, 99.999, 2001, 11, 11, "50.0%", "Gamma 100", "100.00", "2001.11.11"},
        {12.25, 0.07, 33.335, 1996, 9, 9, "12.3%", "Gamma 7", "33.34", "1996.09.09"},
    };
    for (const Case& k : cases) {
        clear_screen();
        game.rating = k.rating;
        game.version = k.version;
        game.fan_loyalty = k.loyalty;
        game.date_year = k.year;
        game.date_month = k.month;
        game.date_day = k.day;
        draw_status_panel();
        EXPECT_EQ(panel_row(1), std::string("Fan loyalty: ") + k.loyalty_text);
        EXPECT_EQ(panel_row(3), std::string("Current game rating: ") + k.rating_text);
        EXPECT_EQ(panel_row(4), std::string("Current ZOLM version: ") + k.version_text);
        EXPECT_EQ(panel_row(5), std::string("Current date: ") + k.date_text);
    }
}

TEST_F(Panels, DebugLinesShowTheHiddenCounts) {
    game.debug_mode = true;
    game.found_bugs[ReportKind::MinorBug] = 2;
    game.found_bugs[ReportKind::MajorBug] = 0;
    game.false_reports[ReportKind::MinorBug] = 3;
    game.false_reports[ReportKind::MajorBug] = 65535;
    game.actual_bugs[ReportKind::MinorBug] = 14;
    draw_status_panel();
    const Screen& s = console().screen();
    EXPECT_EQ(panel_row(7), "Bugs: REL:12\\5; A:14\\5.");
    EXPECT_EQ(panel_row(8), "2\\0 found.");
    EXPECT_EQ(panel_row(9), "3\\65535 false.");
    EXPECT_EQ(row_text(s, 6), "");
    EXPECT_EQ(row_text(s, 10), "");
    EXPECT_EQ(s.cursor_column, 1);
    // The three debug lines move the resting row from 2 to 10, just below the last of them.
    EXPECT_EQ(s.cursor_row, 10);
}

TEST_F(Panels, WithoutDebugRowsSevenToNineAreLeftAlone) {
    for (int row = 6; row <= 10; ++row) {
        goto_xy(1, row);
        write_text(std::string(80, '#'));
    }
    draw_status_panel();
    for (int row = 6; row <= 10; ++row)
        EXPECT_EQ(row_text(console().screen(), row), std::string(80, '#'));
}

TEST_F(Panels, APanelLineOverALongerOldTextLeavesItsTail) {
    game.rating = 100.0;
    game.minutes_left = 225;
    draw_status_panel();
    game.rating = 5.0;
    game.minutes_left = 0;
    draw_status_panel();  // no clearing between
    // 100.0% is two characters longer than 5.0%, and its last two, 0%, stay on the screen.
    EXPECT_EQ(panel_row(3), "Current game rating: 5.0%0%");
    EXPECT_EQ(panel_row(2), "0 hours 0 minutes leftt");
}

TEST_F(Panels, KnowledgePanel) {
    game.known_reports[ReportKind::MinorRfe] = 4;
    game.known_reports[ReportKind::MajorRfe] = 3;
    game.known_reports[ReportKind::GlobalRfe] = 1;
    game.known_reports[ReportKind::MinorBug] = 7;
    game.known_reports[ReportKind::MajorBug] = 2;
    game.progress[ReportKind::MinorRfe] = 50;
    game.progress[ReportKind::MajorBug] = 5;
    draw_knowledge_panel(45, 7);
    const Screen& s = console().screen();
    EXPECT_EQ(panel_row(7), "4 minor RFE's are known.  (50%)");
    EXPECT_EQ(panel_row(8), "3 major RFE's are known.  (0%)");
    EXPECT_EQ(panel_row(9), "1 global RFE's are known. (0%)");
    EXPECT_EQ(panel_row(10), "7 minor bugs are known.   (0%)");
    EXPECT_EQ(panel_row(11), "2 major bugs are known.   (5%)");
    // The gap before the bracket is fixed text, not padding to a column: it gives column 71 for
    // one-digit counts, and longer counts push the bracket to the right.
    for (int row = 7; row <= 11; ++row) EXPECT_EQ(s.at(71, row).ch, '(') << row;
    EXPECT_EQ(s.cursor_column, 1);
    EXPECT_EQ(s.cursor_row, 12);
}

TEST_F(Panels, KnowledgeLinesOverTheDebugLinesKeepLongerTails) {
    game.debug_mode = true;
    game.released_bugs[ReportKind::MinorBug] = 12345;
    game.released_bugs[ReportKind::MajorBug] = 1234;
    game.actual_bugs[ReportKind::MinorBug] = 12345;
    game.actual_bugs[ReportKind::MajorBug] = 1234;
    draw_status_panel();
    const std::string debug_line = panel_row(7);
    ASSERT_EQ(debug_line, "Bugs: REL:12345\\1234; A:12345\\1234.");
    draw_knowledge_panel(45, 7);
    const std::string knowledge = "0 minor RFE's are known.  (0%) ";
    EXPECT_EQ(panel_row(7), knowledge + debug_line.substr(knowledge.size()));
    EXPECT_EQ(panel_row(8), "0 major RFE's are known.  (0%)");  // over the short found line
}

TEST_F(Panels, AKnowledgeLinePastColumn80ContinuesOnTheNextRow) {
    game.known_reports[ReportKind::MinorRfe] = 1000000;
    game.progress[ReportKind::MinorRfe] = 100;
    goto_xy(1, 8);
    write_text("XYZW");
    draw_knowledge_panel(45, 7);
    const Screen& s = console().screen();
    // Columns 45 to 80 hold 36 characters, up to the 100; the remaining %) and a space go to
    // columns 1 to 3 of row 8 and leave the W in column 4.
    EXPECT_EQ(panel_row(7), "1000000 minor RFE's are known.  (100");
    EXPECT_EQ(text_at(s, 1, 8, 4), "%) W");
    EXPECT_EQ(panel_row(8), "0 major RFE's are known.  (0%)");
}

// Where a screen reader finds the panel: its rows from column 45, with what the screens
// put under it, and no more.
TEST_F(Panels, WhereAScreenReaderFindsThePanel) {
    const Screen& s = console().screen();
    EXPECT_EQ(status_panel_place(s), std::nullopt) << "a blank screen has none";

    draw_status_panel();
    goto_xy(3, 5);
    write_text("Program");
    goto_xy(20, 20);
    write_text("A message far below");
    EXPECT_EQ(status_panel_place(s), (PanelPlace{45, 1, 5}))
        << "the menu beside it and the message are not its";

    game.debug_mode = true;
    draw_status_panel();
    draw_knowledge_panel(45, 7);
    draw_bug_lines(13);
    // Row 6 is still blank here, so an empty row inside the panel does not end it.
    EXPECT_EQ(status_panel_place(s), (PanelPlace{45, 1, 14}))
        << "the work menu's panel, the hidden counts on";

    // A menu entry that runs across the panel's edge ends it.
    start_new_game();
    draw_status_panel();
    goto_xy(3, 5);
    // The entry runs from column 3 to 73 and overwrites the date on row 5, so the panel ends at
    // row 4 and the text on row 7 is not counted.
    write_text("Change policy to \"I had to throw away many RFE's because they are bad.\"");
    goto_xy(45, 7);
    write_text("below the entry");
    EXPECT_EQ(status_panel_place(s), (PanelPlace{45, 1, 4}));

    clear_screen();
    goto_xy(45, 1);
    // Begins with the same word as the panel's first line, so matching Fan alone would not be
    // enough.
    write_text("Fan mail: 3 letters");
    EXPECT_EQ(status_panel_place(s), std::nullopt) << "text there that is not the panel";
    clear_screen();
    draw_status_panel();
    goto_xy(1, 1);
    write_text(std::string(44, '-'));
    EXPECT_EQ(status_panel_place(s), std::nullopt) << "a first row that runs into it";
}

}  // namespace
}  // namespace zolm::test
