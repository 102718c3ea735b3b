#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen.hpp"

namespace zolm {

// The message line, where an action's outcome is written below the menus: row 20,
// from column 20 on the day screen (thinking and testing write there) and from
// column 30 in the other menus.
constexpr int kMessageRow = 20;
constexpr int kDayMessageColumn = 20;
constexpr int kMenuMessageColumn = 30;

// Blanks `count` cells of the message line from `column` on, as a menu does before
// each pass; more than the row holds run on into the next row.
void clear_message_line(int column, int count);

// A menu's message: `text` on the message line from column 30, a line end, then a
// wait for any key.
void show_message(std::string_view text);

// Loyalty, time left, rating, version and date at column 45, rows 1 to 5; in debug
// mode also the hidden counts on rows 7 to 9. A negative minutes_left becomes 0.
void draw_status_panel();

// Where `screen` shows the status panel, for a screen reader: from column 45, its first
// line the loyalty's, down to its last line with what the screens add under it (the
// hidden counts, the known reports); none when the screen has no panel. It ends at two
// blank lines or where a row's text runs across its left edge (a long menu entry).
std::optional<PanelPlace> status_panel_place(const Screen& screen);

// Released and actual bugs at (45, row), found bugs on the row below.
void draw_bug_lines(std::uint8_t row);

// Known reports of each kind and the progress of its current item, five lines.
void draw_knowledge_panel(std::uint8_t column, std::uint8_t row);

// "Gamma 5" below 1.0, "1.25" from 1.0 on: the version as players see it.
void write_version();

}  // namespace zolm
