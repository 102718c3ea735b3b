#pragma once
// The set-up of tests that run one routine: the starting values of a new game on a blank
// console, as a new game sets them; and small readers of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"

namespace zolm::test {

// The starting values alone: no colour question, no introduction, no bugs.
inline void start_fresh_game(bool debug_mode = false) {
    console().reset();
    reset_game(debug_mode ? 1 : 0);
    set_starting_values(0, 0);
}

// The game as a new game begins, with these bug counts drawn and cyan chosen, and the
// screen cleared as at the start of the first day.
inline void start_new_game(std::uint16_t minor_bugs = 12, std::uint16_t major_bugs = 5) {
    console().reset();
    reset_game(0);
    set_text_color(3);
    set_starting_values(minor_bugs, major_bugs);
    clear_screen();
}

// `length` characters of `row` from `column`.
inline std::string text_at(const Screen& screen, int column, int row, int length) {
    std::string text;
    for (int c = column; c < column + length && c <= kColumns; ++c) text += screen.at(c, row).ch;
    return text;
}

// The text of `row` from `column` on, trailing blanks removed.
inline std::string text_from(const Screen& screen, int column, int row) {
    const std::string text = row_text(screen, row);
    return text.size() < static_cast<std::size_t>(column) ? "" : text.substr(column - 1);
}

// The text of `row` left of the status panel (columns 1 to 44), trailing blanks removed.
inline std::string left_text(const Screen& screen, int row) {
    const std::string text = row_text(screen, row).substr(0, 44);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The row of the menu marker while the screen waits (0 when no marker is under the cursor).
inline int marker_row(const Screen& screen) {
    const bool on_marker = screen.cursor_column == 1 &&
                           screen.at(1, screen.cursor_row).ch == '>';
    return on_marker ? screen.cursor_row : 0;
}

}  // namespace zolm::test
