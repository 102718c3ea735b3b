/*
 * Plays terminal output back onto a grid of cells, so that a test can see what it would look like.
 * Bytes enter through feed, which puts printable characters at the cursor and collects an escape
 * sequence, even over several calls, until it is complete and can act on cursor, colour or cells.
 * Whatever is not understood is added to a text of errors and playing goes on. compare_shown
 * starts its result with that text, so one unknown byte fails a comparison even when the cells
 * agree.
 */
#include "support/vt_screen.hpp"

#include <algorithm>
#include <array>
#include <sstream>

namespace zolm::test {

namespace {

// SGR 30 + i (or 90 + i) is colour number kPalette[i] (+ 8).
constexpr std::array<int, 8> kPalette = {0, 4, 2, 6, 1, 5, 3, 7};

// An empty part counts as 0 and there is at least one number, so callers may read the first
// unchecked: "" gives {0}, ";5" gives {0, 5}. A trailing semicolon adds nothing: "5;" gives {5}.
std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> result;
    std::stringstream in(parameters);
    std::string part;
    while (std::getline(in, part, ';')) result.push_back(part.empty() ? 0 : std::stoi(part));
    if (result.empty()) result.push_back(0);
    return result;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

// Columns and rows count from 1 and are not checked. Cells lie row by row: on 80 columns, (3, 2)
// is index 82.
const Cell& VtScreen::at(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

std::uint8_t VtScreen::color() const {
    if (base_ < 0) return bright_ ? kBrightDefault : kDefaultColor;
    return static_cast<std::uint8_t>(kPalette[static_cast<std::size_t>(base_)] + (bright_ ? 8 : 0));
}

Screen VtScreen::screen() const {
    Screen screen;
    for (int row = 1; row <= std::min(rows_, kRows); ++row)
        for (int column = 1; column <= std::min(columns_, kColumns); ++column)
            screen.at(column, row) = at(column, row);
    screen.cursor_column = column_;
    screen.cursor_row = row_;
    return screen;
}

void VtScreen::feed(std::string_view bytes) {
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (!pending_.empty()) {
            pending_ += ch;
            if (pending_.size() == 2 && ch != '[') {
                if (ch == '7' || ch == '8') save_or_restore(ch == '7');
                else error("ESC " + std::string(1, ch));
                pending_.clear();
            } else if (pending_.size() > 2 && byte >= 0x40 && byte <= 0x7e) {
                // Taken only from the third byte on, as [ lies in the range of final bytes too.
                // ESC [ 2 ; 5 H passes "2;5" and H.
                control_sequence(pending_.substr(2, pending_.size() - 3), ch);
                pending_.clear();
            }
        } else if (byte == 0x1b) {
            pending_ = ch;
        } else if (byte >= 0x20 && byte <= 0x7e) {
            put(ch);
        } else if (ch == '\r') {
            column_ = 1;
        } else if (ch == '\b') {
            if (column_ == 1) error("backspace in the first column");
            column_ = std::max(column_ - 1, 1);
        } else if (ch == '\n') {
            if (column_ != 1) error("line feed in column " + std::to_string(column_));
            line_feed();
        } else {
            error("control byte " + std::to_string(byte));
        }
    }
}

// DECSC and DECRC: the cursor and the colour.
void VtScreen::save_or_restore(bool save) {
    if (save) {
        saved_ = {column_, row_, base_, bright_};
        return;
    }
    // Without an earlier ESC 7 these are the defaults of Saved: the top-left cell and the default
    // colour.
    column_ = saved_.column;
    row_ = saved_.row;
    base_ = saved_.base;
    bright_ = saved_.bright;
}

void VtScreen::put(char ch) {
    cells_[static_cast<std::size_t>((row_ - 1) * columns_ + (column_ - 1))] = Cell{ch, color()};
    // On 80 columns a character at (80, 3) leaves the cursor at (1, 4). With autowrap off it stays
    // in column 80, and the next character overwrites this one.
    if (column_ < columns_) {
        ++column_;
    } else if (autowrap_) {
        column_ = 1;
        line_feed();
    }
}

void VtScreen::line_feed() {
    if (row_ < rows_) {
        ++row_;
        return;
    }
    // On the bottom row the cursor stays and the cells move up instead. The ranges overlap, which
    // a forward copy allows because the target starts before the source.
    std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns_, cells_.end(), Cell{});
    scrolled_ = true;
}

void VtScreen::control_sequence(const std::string& parameters, char final_byte) {
    // Private sequences must be told apart first: numbers would throw on a ? or a >.
    const bool numeric = parameters.find_first_not_of("0123456789;") == std::string::npos;
    if (!numeric) {
        if ((final_byte == 'h' || final_byte == 'l') && parameters == "?7") {
            autowrap_ = final_byte == 'h';
        } else if ((final_byte == 'h' || final_byte == 'l') && parameters == "?25") {
            cursor_visible_ = final_byte == 'h';
        } else if ((final_byte == 'm' && (parameters == ">4;1" || parameters == ">4")) ||
                   (final_byte == 'u' && (parameters == ">1" || parameters == "<"))) {
            // How keys are reported (modified keys on and off): nothing to show.
        } else {
            error("CSI " + parameters + final_byte);
        }
        return;
    }
    const std::vector<int> n = numbers(parameters);
    // A missing or zero count means 1. K and J read n[0] itself, because 0 is a mode of its own
    // there.
    const int count = std::max(n[0], 1);
    switch (final_byte) {
        case 'H': {
            // The row comes first: "5;10" goes to column 10, row 5.
            const int column = n.size() > 1 ? std::max(n[1], 1) : 1;
            if (n.size() > 2) error("cursor to " + parameters);
            move_to(column, count);
            return;
        }
        case 'G': move_to(count, row_); return;
        case 'd': move_to(column_, count); return;
        case 'A': move_to(column_, row_ - count); return;
        case 'B': move_to(column_, row_ + count); return;
        case 'C': move_to(column_ + count, row_); return;
        case 'D': move_to(column_ - count, row_); return;
        case 'X': erase(column_, row_, std::min(column_ + count - 1, columns_), row_); return;
        case 'K':
            if (n[0] > 2) break;
            erase(n[0] == 0 ? column_ : 1, row_, n[0] == 1 ? column_ : columns_, row_);
            return;
        case 'J':
            if (n[0] == 0) {
                erase(column_, row_, columns_, rows_);
            } else if (n[0] == 2) {
                erase(1, 1, columns_, rows_);
            } else {
                break;
            }
            return;
        case 'm': select_graphic(parameters); return;
        default: break;
    }
    error("CSI " + parameters + final_byte);
}

// Real terminals stop at the edge; our output never relies on that.
void VtScreen::move_to(int column, int row) {
    // A refused move leaves the cursor where it was, so later text lands there: up 5 from row 3
    // asks for row -2 and only records an error.
    if (column < 1 || column > columns_ || row < 1 || row > rows_) {
        error("cursor to (" + std::to_string(column) + ", " + std::to_string(row) + ")");
        return;
    }
    column_ = column;
    row_ = row;
}

// Cells from (column, row) to (last_column, last_row) in reading order.
void VtScreen::erase(int column, int row, int last_column, int last_row) {
    const auto at = [this](int c, int r) {
        return static_cast<std::ptrdiff_t>((r - 1) * columns_ + (c - 1));
    };
    // The last cell is included, hence the + 1. Erased cells become Cell{}, whatever colour is
    // set.
    std::fill(cells_.begin() + at(column, row), cells_.begin() + at(last_column, last_row) + 1,
              Cell{});
}

// Codes apply from left to right, and only 0 clears the bright bit: 91 gives colour 12, a 31 after
// it still gives 12, and a 39 after it gives kBrightDefault.
void VtScreen::select_graphic(const std::string& parameters) {
    for (int code : numbers(parameters)) {
        if (code == 0) {
            base_ = -1;
            bright_ = false;
        } else if (code == 39) {
            base_ = -1;
        } else if (code >= 30 && code <= 37) {
            base_ = code - 30;
        } else if (code >= 90 && code <= 97) {
            base_ = code - 90;
            bright_ = true;
        } else {
            error("SGR " + std::to_string(code));
        }
    }
}

void VtScreen::error(const std::string& what) { errors_ += what + "\n"; }

// The terminal must have at least kColumns columns and `rows` rows, since at checks nothing.
// Scrolling and cursor visibility are not compared.
std::string compare_shown(const VtScreen& shown, const Screen& model, int rows) {
    std::ostringstream out;
    out << shown.errors();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& have = shown.at(column, row);
            const Cell& want = model.at(column, row);
            if (have.ch != want.ch || (want.ch != ' ' && have.color != want.color)) {
                out << "cell (" << column << ", " << row << "): '" << have.ch << "' colour "
                    << int(have.color) << ", want '" << want.ch << "' colour " << int(want.color)
                    << "\n";
            }
        }
    }
    // A terminal shorter than the model is expected to hold the cursor on its last compared row:
    // model row 25 with 24 rows wants 24.
    const int want_row = std::min(model.cursor_row, rows);
    if (shown.cursor_column() != model.cursor_column || shown.cursor_row() != want_row) {
        out << "cursor at (" << shown.cursor_column() << ", " << shown.cursor_row() << "), want ("
            << model.cursor_column << ", " << want_row << ")\n";
    }
    return out.str();
}

}  // namespace zolm::test
