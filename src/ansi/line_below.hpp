#pragma once
// A line on the row below the game's 25, where the window has one: what a race or the
// viewer says beside the game, never on the game's screen. It is drawn with the
// cursor and colour saved and restored around it (DECSC, DECRC), so that whatever
// draws the screen knows nothing of it. Pure: the caller writes the bytes.
#include <string>
#include <string_view>

namespace zolm {

class LineBelow {
public:
    // "" takes the line away. Only printable ASCII is kept; the row shows 80 columns.
    void set(std::string_view text);
    const std::string& text() const { return text_; }
    // The terminal was cleared (a full redraw, a resize, a resume): the row is blank.
    void invalidate() { shown_.clear(); }

    // The bytes that bring row 26 of a window of `rows` rows to the line: "" when it
    // shows the line already, or there is no such row.
    std::string draw(int rows);
    // The bytes that blank the row again, before the terminal is handed back.
    std::string erase();

private:
    std::string text_;
    std::string shown_;  // what row 26 shows
};

}  // namespace zolm
