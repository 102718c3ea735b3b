#pragma once
// Turns the console's picture into the bytes that bring an ANSI terminal from
// what it shows to that picture. It remembers what the terminal shows (cells,
// cursor, colour in force), so a flush writes only the cells that changed and
// skips colour codes and cursor moves that are already in effect. Pure: the
// caller writes the bytes.
#include <cstdint>
#include <string>

#include "frame/screen.hpp"

namespace zolm {

class Renderer {
public:
    // Rows the terminal has: rows of the picture beyond them are not drawn.
    void set_rows(int rows);
    // What the terminal shows is unknown (start, resize, resume): the next flush
    // clears it and draws everything.
    void invalidate() { valid_ = false; }

    std::string flush(const Screen& screen);

    // Instead of the picture, in a window of `columns` x `rows` that is too small
    // for it: a request for a larger window, cut to fit.
    std::string size_notice(int columns, int rows);

    // Hands the terminal back: default colour, cursor visible, on the line below
    // the picture so that the shell's prompt does not cover it.
    std::string leave();

private:
    void move_to(std::string& out, int column, int row);
    void set_color(std::string& out, std::uint8_t color);

    Screen shown_{};
    bool valid_ = false;
    int rows_ = kRows;
    bool cursor_known_ = false;
    int cursor_column_ = 1;
    int cursor_row_ = 1;
    std::uint8_t color_ = kDefaultColor;
};

}  // namespace zolm
