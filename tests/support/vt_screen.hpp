#pragma once
// A tiny terminal for tests. It knows only the bytes our output may contain and
// records anything else as an error, as it does a cursor move past an edge.
// ESC 7 and ESC 8 save and restore the cursor and colour. Where real terminals
// differ it takes the least forgiving one: the bright bit
// of SGR 90-97 stays until SGR 0, a character in the last column wraps the
// cursor at once, one in the bottom-right corner with autowrap on scrolls the
// screen, and a line feed away from the first column is an error (the tty may
// or may not add a carriage return to it).
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

namespace zolm::test {

// The colour of text written with the default colour while the bright bit is on.
constexpr std::uint8_t kBrightDefault = 17;

class VtScreen {
public:
    explicit VtScreen(int columns = kColumns, int rows = kRows);

    void feed(std::string_view bytes);

    // The top-left 80x25 cells and the cursor (rows the terminal lacks are blank).
    Screen screen() const;
    const Cell& at(int column, int row) const;
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return cursor_visible_; }
    bool scrolled() const { return scrolled_; }
    std::uint8_t color() const;
    const std::string& errors() const { return errors_; }

private:
    void put(char ch);
    void save_or_restore(bool save);
    void line_feed();
    void control_sequence(const std::string& parameters, char final_byte);
    void move_to(int column, int row);
    void erase(int column, int row, int last_column, int last_row);
    void select_graphic(const std::string& parameters);
    void error(const std::string& what);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int column_ = 1;
    int row_ = 1;
    int base_ = -1;  // 0..7 of SGR 30-37/90-97, -1 the default
    bool bright_ = false;
    bool autowrap_ = true;
    bool cursor_visible_ = true;
    bool scrolled_ = false;
    std::string errors_;
    std::string pending_;  // an escape sequence not yet complete
    struct Saved {
        int column = 1;
        int row = 1;
        int base = -1;
        bool bright = false;
    } saved_;  // by ESC 7
};

// "" when `shown` looks like `model` (text; colour of non-blank cells; cursor).
std::string compare_shown(const VtScreen& shown, const Screen& model, int rows = kRows);

}  // namespace zolm::test
