#pragma once
// A line on the row below the game's 25, where the window has one: what a race or the
// viewer says beside the game, never on the game's screen. It keeps what the row
// shows, so that the row is written only when it changes. A backend that speaks ANSI
// takes the row's bytes (`draw`, `erase`: drawn with the cursor and colour saved and
// restored around it, DECSC and DECRC, so that whatever draws the screen knows nothing
// of it); one that writes a console's cells itself takes the row's text (`change`,
// `blanking`); the line mode takes it as a line of its own (`said`). Pure: the caller
// writes.
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace zolm {

class LineBelow {
public:
    static constexpr int kRow = kRows + 1;

    // "" takes the line away. Only printable ASCII is kept; the row shows 80 columns.
    void set(std::string_view text);
    const std::string& text() const { return text_; }
    // The row was blanked (a full redraw, a resize, a resume, the window cleared); in
    // the line mode, the whole screen is said again, and the line with it.
    void invalidate() { shown_.clear(); }
    // `bytes` were just written to the terminal: erasing the rest of the screen, or
    // all of it, blanks the row below as well.
    void written(std::string_view bytes);

    // The text row 26 of a window of `rows` rows is to be brought to (taken as shown
    // from then on); nullopt when it shows it already or there is no such row.
    std::optional<std::string> change(int rows);
    // "" when the row shows something and is to be blanked before the terminal is
    // handed back (taken as blank from then on), else nullopt.
    std::optional<std::string> blanking();

    // The same as bytes, "" for nothing to write.
    std::string draw(int rows);
    std::string erase();

    // The line mode's: the whole line, then the empty line that ends what a frame says,
    // when it is not what was said last; "" else.
    std::string said();

private:
    std::string text_;
    std::string shown_;  // what row 26 shows, or what the line mode said last
};

}  // namespace zolm
