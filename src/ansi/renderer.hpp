#pragma once
// Turns the console's picture into the bytes that bring an ANSI terminal from
// what it shows to that picture. It remembers what the terminal shows (cells,
// cursor, colour in force), so a flush writes only the cells that changed, and
// of the ways to write them (cursor moves, rewriting a few unchanged cells,
// erasing blank stretches) it takes the shortest. Pure: the caller writes the
// bytes.
#include <string>
#include <vector>

#include "ansi/terminal_pen.hpp"
#include "console/screen.hpp"

namespace zolm {

// The request for a larger window, in lines that fit a window of `columns` x `rows`.
std::vector<std::string> size_notice_lines(int columns, int rows);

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

    // Hands the terminal back: default colour, autowrap on, cursor visible, on
    // the line below the picture so that the shell's prompt does not cover it.
    std::string leave();

private:
    Screen shown_{};
    bool valid_ = false;
    int rows_ = kRows;
    TerminalPen pen_;
};

}  // namespace zolm
