/*
 * Builds escape sequences by comparing the wanted screen with a remembered copy of the terminal. A
 * flush walks the cells row by row, and for each difference moves the cursor, sets the colour if
 * needed, writes the character and records it in the copy. The helpers for moves and colours drop
 * codes that would change nothing, which works only while the remembered cursor and colour stay
 * true. The returned bytes must reach the terminal complete and in order, or the copy no longer
 * matches it.
 */
#include "frame/renderer.hpp"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace zolm {

namespace {

const char* const kClear = "\x1b[0m\x1b[H\x1b[2J";
const char* const kHideCursor = "\x1b[?25l";
const char* const kShowCursor = "\x1b[?25h";
// Without autowrap a character in the last column of the last row cannot scroll.
const char* const kWrapOff = "\x1b[?7l";
const char* const kWrapOn = "\x1b[?7h";

bool bright(std::uint8_t color) { return color >= 8 && color < 16; }

// Fills each line with as many words as fit. A word wider than the window is cut, so at 4 columns
// "Please" becomes "Plea", and the text stops once the rows are used up.
std::vector<std::string> notice_lines(int columns, int rows) {
    std::istringstream words("Please make the window at least 80x25.");
    std::vector<std::string> lines;
    const std::size_t width = static_cast<std::size_t>(columns);
    std::string word;
    while (words >> word) {
        word = word.substr(0, width);
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
            lines.back() += " " + word;
        } else {
            if (static_cast<int>(lines.size()) == rows) break;
            lines.push_back(word);
        }
    }
    return lines;
}

// SGR foreground code of a colour number; kDefaultColor is 39.
int sgr_code(std::uint8_t color) {
    // Colour 1 is blue and 4 is red here, but SGR has red at 31 and blue at 34, so a plain 30 +
    // color would swap them. Entries 8 to 15 are the bright versions.
    static constexpr std::array<int, 16> kCodes = {30, 34, 32, 36, 31, 35, 33, 37,
                                                   90, 94, 92, 96, 91, 95, 93, 97};
    return color < 16 ? kCodes[color] : 39;
}

}  // namespace

void Renderer::set_rows(int rows) {
    if (rows != rows_) valid_ = false;
    rows_ = rows;
}

std::string Renderer::flush(const Screen& screen) {
    const int rows = std::min(rows_, kRows);
    const bool full = !valid_;
    std::string body;
    if (full) {
        body += kClear;
        // The terminal is blank after the clear, so the copy starts blank too and only cells that
        // differ from blank are written.
        shown_ = Screen{};
        color_ = kDefaultColor;
        cursor_known_ = true;
        cursor_column_ = 1;
        cursor_row_ = 1;
        valid_ = true;
    }
    int changed = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = screen.at(column, row);
            Cell& have = shown_.at(column, row);
            // A blank looks the same in every colour: the background is never set.
            if (want.ch == have.ch && (want.ch == ' ' || want.color == have.color)) continue;
            // In a run of changed cells only the first costs a move, since the tracked column
            // already points at the next one.
            move_to(body, column, row);
            if (want.ch != ' ') set_color(body, want.color);
            const bool corner = column == kColumns && row == rows;
            if (corner) body += kWrapOff;
            body += want.ch;
            if (corner) body += kWrapOn;
            have = want;
            ++changed;
            // After the last column terminals differ on where the cursor is.
            if (column < kColumns) cursor_column_ = column + 1;
            else cursor_known_ = false;
        }
    }
    move_to(body, screen.cursor_column, std::min(screen.cursor_row, rows));
    // Only a big update is worth hiding the cursor for while it runs about.
    if (full || changed > kColumns) return kHideCursor + body + kShowCursor;
    return body;
}

std::string Renderer::size_notice(int columns, int rows) {
    std::string out = kClear;
    out += kWrapOff;
    const std::vector<std::string> lines = notice_lines(columns, rows);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
    out += kWrapOn;
    out += kShowCursor;
    // The notice has replaced the picture, so the next flush has to clear and redraw.
    valid_ = false;
    cursor_known_ = false;
    color_ = kDefaultColor;
    return out;
}

std::string Renderer::leave() {
    std::string out = "\x1b[0m";
    out += kShowCursor;
    color_ = kDefaultColor;
    cursor_known_ = false;
    // Without a valid copy the picture's height is unknown, so the cursor just goes to a new line.
    if (!valid_) return out + "\r\n";
    int last = 0;  // the lowest row with something on it
    for (int row = 1; row <= std::min(rows_, kRows); ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (shown_.at(column, row).ch != ' ') last = row;
    if (last < rows_) return out + "\x1b[" + std::to_string(last + 1) + "H";
    // The bottom row is occupied, so the line feed there scrolls the window to free a line for the
    // prompt.
    return out + "\x1b[" + std::to_string(rows_) + "H\r\n";
}

void Renderer::move_to(std::string& out, int column, int row) {
    if (cursor_known_ && cursor_column_ == column && cursor_row_ == row) return;
    if (column == 1 && row == 1) out += "\x1b[H";
    else if (column == 1) out += "\x1b[" + std::to_string(row) + "H";
    else out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    cursor_known_ = true;
    cursor_column_ = column;
    cursor_row_ = row;
}

void Renderer::set_color(std::string& out, std::uint8_t color) {
    if (color == color_) return;
    const std::string code = std::to_string(sgr_code(color));
    // Some terminals keep the bright bit of 90-97 until a reset.
    if (bright(color_) && !bright(color)) {
        // A reset already restores the default colour, so that case needs no further code; going
        // from 14 to 7 gives "0;37".
        out += color == kDefaultColor ? "\x1b[0m" : "\x1b[0;" + code + "m";
    } else {
        out += "\x1b[" + code + "m";
    }
    color_ = color;
}

}  // namespace zolm
