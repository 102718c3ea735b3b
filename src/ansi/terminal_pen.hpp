#pragma once
// What the renderer knows of the terminal besides its cells: where the cursor
// is and the colour in force. It appends the fewest bytes that move the cursor,
// change the colour, write and erase. Autowrap is off while the game draws, so
// a character in the last column leaves the cursor there and never scrolls.
#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace zolm {

struct TerminalPen {
    bool known = false;  // false: where the cursor is, is not known
    int column = 1;
    int row = 1;
    std::uint8_t color = kDefaultColor;

    // The bytes that would move the cursor there.
    std::string move(int to_column, int to_row) const;

    void move_to(std::string& out, int to_column, int to_row);
    void set_color(std::string& out, std::uint8_t to_color);
    // Writes `cell` at the cursor; the cursor must be known.
    void put(std::string& out, const Cell& cell);
    // Blanks from the cursor on, which does not move: `count` cells, the rest
    // of the row, or the rest of the screen.
    static void erase_cells(std::string& out, int count);
    static void erase_line(std::string& out);
    static void erase_below(std::string& out);
};

}  // namespace zolm
