#include "ansi/terminal_pen.hpp"

#include <array>

namespace zolm {

namespace {

bool bright(std::uint8_t color) { return color >= 8 && color < 16; }

// SGR foreground code of a colour number.
int sgr_code(std::uint8_t color) {
    static constexpr std::array<int, 16> kCodes = {30, 34, 32, 36, 31, 35, 33, 37,
                                                   90, 94, 92, 96, 91, 95, 93, 97};
    return kCodes[color];
}

// CSI with one count, left out where it is the default of 1.
std::string csi(int count, char final_byte) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    return sequence + final_byte;
}

std::string absolute(int column, int row) {
    if (column == 1 && row == 1) return "\x1b[H";
    if (column == 1) return "\x1b[" + std::to_string(row) + "H";
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Along the row from `from` to `to`.
std::string horizontal(int from, int to) {
    if (from == to) return "";
    if (to == 1) return "\r";
    std::string best = csi(to, 'G');
    const std::string relative = to > from ? csi(to - from, 'C')
                                 : from - to <= 2
                                     ? std::string(static_cast<std::size_t>(from - to), '\b')
                                     : csi(from - to, 'D');
    return relative.size() < best.size() ? relative : best;
}

// Up or down the column.
std::string vertical(int from, int to) {
    if (from == to) return "";
    const std::string best = csi(to, 'd');
    const std::string relative = to > from ? csi(to - from, 'B') : csi(from - to, 'A');
    return relative.size() < best.size() ? relative : best;
}

}  // namespace

std::string TerminalPen::move(int to_column, int to_row) const {
    if (known && column == to_column && row == to_row) return "";
    std::string best = absolute(to_column, to_row);
    if (known) {
        const std::string straight = vertical(row, to_row) + horizontal(column, to_column);
        if (straight.size() < best.size()) best = straight;
        // Line feeds only from the first column: where the terminal turns LF
        // into CR LF, that comes to the same.
        if (to_row > row && to_row - row <= 3) {
            const std::string down = (column == 1 ? "" : "\r") +
                                     std::string(static_cast<std::size_t>(to_row - row), '\n') +
                                     horizontal(1, to_column);
            if (down.size() < best.size()) best = down;
        }
    }
    return best;
}

void TerminalPen::move_to(std::string& out, int to_column, int to_row) {
    out += move(to_column, to_row);
    known = true;
    column = to_column;
    row = to_row;
}

void TerminalPen::set_color(std::string& out, std::uint8_t to_color) {
    if (to_color == color) return;
    // SGR 0 also ends the bright bit that some terminals keep after 90-97.
    if (to_color == kDefaultColor) {
        out += "\x1b[m";
    } else if (bright(color) && !bright(to_color)) {
        out += "\x1b[0;" + std::to_string(sgr_code(to_color)) + "m";
    } else {
        out += "\x1b[" + std::to_string(sgr_code(to_color)) + "m";
    }
    color = to_color;
}

void TerminalPen::put(std::string& out, const Cell& cell) {
    if (cell.ch != ' ') set_color(out, cell.color);
    out += cell.ch;
    if (column < kColumns) ++column;
}

void TerminalPen::erase_cells(std::string& out, int count) { out += csi(count, 'X'); }
void TerminalPen::erase_line(std::string& out) { out += "\x1b[K"; }
void TerminalPen::erase_below(std::string& out) { out += "\x1b[J"; }

}  // namespace zolm
