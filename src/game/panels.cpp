#include "game/panels.hpp"

#include <string>

#include "console/console.hpp"
#include "game/game_state.hpp"

namespace zolm {

namespace {

constexpr int kPanelColumn = 45;

// "12\3": a count of minor and one of major bugs.
template <typename Counts>
void write_bug_pair(const Counts& bugs) {
    write_integer(bugs[ReportKind::MinorBug]);
    write_char('\\');
    write_integer(bugs[ReportKind::MajorBug]);
}

// Row `row` from `column` on, trailing blanks cut.
std::string text_from(const Screen& screen, int column, int row) {
    std::string text;
    for (int c = column; c <= kColumns; ++c) text += screen.at(c, row).ch;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

void clear_message_line(int column, int count) {
    goto_xy(column, kMessageRow);
    for (int i = 0; i < count; ++i) write_char(' ');
}

void show_message(std::string_view text) {
    goto_xy(kMenuMessageColumn, kMessageRow);
    write_text(text);
    end_line();
    read_key();
}

void write_version() {
    if (game.version < 1.0) {
        // Rounded: a version just below 1.0 reads "Gamma 100".
        write_text("Gamma ");
        write_real(game.version * 100, 1, 0);
    } else {
        write_real(game.version, 3, 2);
    }
}

void draw_bug_lines(std::uint8_t row) {
    goto_xy(kPanelColumn, row);
    write_text("Bugs: REL:");
    write_bug_pair(game.released_bugs);
    write_text("; A:");
    write_bug_pair(game.actual_bugs);
    write_text(".");
    end_line();
    goto_xy(kPanelColumn, row + 1);
    write_bug_pair(game.found_bugs);
    write_text(" found.");
    end_line();
}

// The lines are written over what the screen holds and never blanked first: where a
// screen is not cleared between passes (the day screen, the work menu), a shorter line
// leaves the tail of the longer one it covers, so that "2 hours 0 minutes left" over
// "1 hours 45 minutes left" reads "...minutes leftt". That is the game's own look.
void draw_status_panel() {
    // A negative budget becomes 0 in the record too, not only on the screen: the
    // night's draw can give one, and that day simply has no working time.
    if (game.minutes_left < 0) game.minutes_left = 0;

    goto_xy(kPanelColumn, 2);
    write_integer(game.minutes_left / 60);
    write_text(" hours ");
    write_integer(game.minutes_left % 60);
    write_text(" minutes left");
    end_line();

    goto_xy(kPanelColumn, 3);
    write_text("Current game rating: ");
    write_real(game.rating, 1, 1);
    write_text("%");
    end_line();

    goto_xy(kPanelColumn, 4);
    write_text("Current ZOLM version: ");
    write_version();
    // Only a numbered version ends its line. Nothing shows of it either way: the next
    // line is placed by its own position.
    if (game.version >= 1.0) end_line();

    goto_xy(kPanelColumn, 5);
    write_text("Current date: ");
    write_integer(game.date_year);
    write_text(".");
    if (game.date_month < 10) write_text("0");
    write_integer(game.date_month);
    write_text(".");
    if (game.date_day < 10) write_text("0");
    write_integer(game.date_day);

    // The top line comes last, so the cursor ends on row 2 (row 10 with the hidden
    // counts), where the screens that draw the panel write their next text.
    goto_xy(kPanelColumn, 1);
    write_text("Fan loyalty: ");
    write_real(game.fan_loyalty, 3, 2);
    end_line();

    if (!game.debug_mode) return;
    draw_bug_lines(7);

    goto_xy(kPanelColumn, 9);
    write_bug_pair(game.false_reports);
    write_text(" false.");
    end_line();
}

std::optional<PanelPlace> status_panel_place(const Screen& screen) {
    if (text_from(screen, kPanelColumn, 1).rfind("Fan loyalty: ", 0) != 0) return std::nullopt;
    PanelPlace place{kPanelColumn, 1, 0};
    int blanks = 0;
    for (int row = 1; row <= kRows && blanks < 2; ++row) {
        if (screen.at(kPanelColumn - 1, row).ch != ' ') break;
        const bool blank = text_from(screen, kPanelColumn, row).empty();
        blanks = blank ? blanks + 1 : 0;
        if (!blank) place.bottom = row;
    }
    if (place.bottom == 0) return std::nullopt;  // its first row runs into it from the left
    return place;
}

void draw_knowledge_panel(std::uint8_t column, std::uint8_t row) {
    struct Line {
        ReportKind kind;
        const char* text;
    };
    static constexpr Line lines[] = {
        {ReportKind::MinorRfe, " minor RFE's are known.  ("},
        {ReportKind::MajorRfe, " major RFE's are known.  ("},
        {ReportKind::GlobalRfe, " global RFE's are known. ("},
        {ReportKind::MinorBug, " minor bugs are known.   ("},
        {ReportKind::MajorBug, " major bugs are known.   ("},
    };
    int line_row = row;
    for (const Line& line : lines) {
        goto_xy(column, line_row++);
        write_integer(game.known_reports[line.kind]);
        write_text(line.text);
        write_integer(game.progress[line.kind]);
        // The trailing blank covers the last character of a line one digit longer.
        write_text("%) ");
        end_line();
    }
}

}  // namespace zolm
