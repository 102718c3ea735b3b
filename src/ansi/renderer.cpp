#include "ansi/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

namespace zolm {

namespace {

const char* const kClear = "\x1b[m\x1b[H\x1b[2J";
const char* const kHideCursor = "\x1b[?25l";
const char* const kShowCursor = "\x1b[?25h";
// Without autowrap a character in the last column cannot scroll, and the
// cursor stays on it.
const char* const kWrapOff = "\x1b[?7l";
const char* const kWrapOn = "\x1b[?7h";
// Only a big update is worth hiding the cursor for while it runs about.
constexpr std::size_t kBigUpdate = 3 * kColumns;

}  // namespace

std::vector<std::string> size_notice_lines(int columns, int rows) {
    std::istringstream words("Please make the window at least 80x24.");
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

namespace {

// A blank looks the same in every colour: the background is never set.
bool looks_same(const Cell& a, const Cell& b) {
    return a.ch == b.ch && (a.ch == ' ' || a.color == b.color);
}

// One row of the picture against what the terminal shows of it.
struct RowView {
    const Cell* want;
    Cell* shown;
    int row;

    bool dirty(int column) const { return !looks_same(want[column - 1], shown[column - 1]); }
    bool changed() const {
        static_assert(sizeof(Cell) == 2, "cells compare as bytes");
        return std::memcmp(want, shown, sizeof(Cell) * kColumns) != 0 &&
               next_dirty(1, kColumns) != 0;
    }
    // The first changed column in [from, to], 0 if none.
    int next_dirty(int from, int to) const {
        for (int column = from; column <= to; ++column)
            if (dirty(column)) return column;
        return 0;
    }
    // The column from which `want` is blank to the end of the row.
    int blank_tail() const {
        int column = kColumns + 1;
        while (column > 1 && want[column - 2].ch == ' ') --column;
        return column;
    }
    // Erased: blanks where the picture has them are kept as the picture's, so
    // that the row compares equal as a whole.
    void blank_from(int column) const {
        for (int cell = column - 1; cell < kColumns; ++cell)
            shown[cell] = want[cell].ch == ' ' ? want[cell] : Cell{};
    }
};

// How the changed blank cells at the end of a row go.
enum class Tail { Written, ErasedLine, ErasedBelow };

// A blank run from `column` on: as spaces or erased, whichever is shorter with
// the move to the next change after it. Returns that change, 0 if none.
int paint_blanks(TerminalPen& pen, std::string& out, const RowView& line, int column, int last) {
    int end = column;
    while (end < last && line.want[end].ch == ' ') ++end;
    int erased = column;  // the last changed cell of the run
    for (int at = column; at <= end; ++at)
        if (line.dirty(at)) erased = at;
    const int next = line.next_dirty(end + 1, last);
    pen.move_to(out, column, line.row);

    TerminalPen spaces = pen;
    std::string spaces_out;
    for (int at = column; at <= erased; ++at) spaces.put(spaces_out, Cell{});
    TerminalPen erase = pen;
    std::string erase_out;
    TerminalPen::erase_cells(erase_out, erased - column + 1);
    if (next != 0) {
        spaces.move_to(spaces_out, next, line.row);
        erase.move_to(erase_out, next, line.row);
    }
    const bool use_spaces = spaces_out.size() <= erase_out.size();
    pen = use_spaces ? spaces : erase;
    out += use_spaces ? spaces_out : erase_out;
    std::copy(line.want + column - 1, line.want + erased, line.shown + column - 1);
    return next;
}

// The changed cells of columns 1..last. Between two changes the unchanged
// cells are written again where that is shorter than moving over them.
void paint_cells(TerminalPen& pen, std::string& out, const RowView& line, int last) {
    int column = line.next_dirty(1, last);
    while (column != 0) {
        if (line.want[column - 1].ch == ' ') {
            column = paint_blanks(pen, out, line, column, last);
            continue;
        }
        pen.move_to(out, column, line.row);
        pen.put(out, line.want[column - 1]);
        line.shown[column - 1] = line.want[column - 1];
        const int next = line.next_dirty(column + 1, last);
        if (next == 0) return;
        const int gap = next - column - 1;
        bool same_colour = true;
        for (int between = column + 1; between < next; ++between) {
            const Cell& cell = line.want[between - 1];
            same_colour = same_colour && (cell.ch == ' ' || cell.color == pen.color);
        }
        if (gap > 0 && same_colour &&
            static_cast<std::size_t>(gap) < pen.move(next, line.row).size()) {
            for (int between = column + 1; between < next; ++between)
                pen.put(out, line.want[between - 1]);
        }
        column = next;
    }
}

void paint_row(TerminalPen& pen, std::string& out, const RowView& line, Tail tail) {
    const int blank = line.blank_tail();
    const int first = tail == Tail::Written ? 0 : line.next_dirty(blank, kColumns);
    if (first == 0) {
        paint_cells(pen, out, line, kColumns);
        return;
    }
    paint_cells(pen, out, line, blank - 1);
    // Anywhere from `blank` to `first` does; the cursor may already be there.
    int at = pen.move(blank, line.row).size() < pen.move(first, line.row).size() ? blank : first;
    if (pen.known && pen.row == line.row && pen.column >= blank && pen.column <= first)
        at = pen.column;
    pen.move_to(out, at, line.row);
    if (tail == Tail::ErasedLine) {
        TerminalPen::erase_line(out);
    } else {
        TerminalPen::erase_below(out);
    }
    line.blank_from(at);
}

using Row = std::array<Cell, kColumns>;

// One way of bringing the terminal to the picture, or to a row of it, tried on copies:
// the bytes it writes, and the pen and the cells shown that it leaves behind.
template <typename Shown>
struct Trial {
    TerminalPen pen;
    std::string out;
    Shown shown;
};

// The renderer's one search, made for each row, for the rest of the screen and for the
// whole flush: every way is tried on a copy of the same start, and the one that writes
// the fewest bytes is kept, the first of equals. Every way leaves the terminal showing
// the same picture, so the search chooses only the bytes: what is kept is never longer
// than the first way tried, the plain one, and shows the picture whichever it is.
template <typename Shown>
class Shortest {
public:
    Shortest(const TerminalPen& pen, const Shown& shown) : pen_(pen), shown_(shown) {}

    template <typename Way>
    void consider(Way way) {
        Trial<Shown> trial{pen_, {}, shown_};
        way(trial);
        if (!best_ || trial.out.size() < best_->out.size()) best_ = std::move(trial);
    }
    std::size_t bytes() const { return best_->out.size(); }  // of the shortest so far
    const Trial<Shown>& best() const { return *best_; }

private:
    TerminalPen pen_;
    const Shown& shown_;
    std::optional<Trial<Shown>> best_;
};

// The row as written cell by cell, with its blank tail erased, or erased from
// its first change on and written anew: whichever is shortest.
void paint_row_best(TerminalPen& pen, std::string& out, const RowView& line) {
    if (!line.changed()) return;
    Row start;
    std::copy(line.shown, line.shown + kColumns, start.begin());
    Shortest<Row> search(pen, start);
    const auto on_copy = [&line](Trial<Row>& trial) {
        return RowView{line.want, trial.shown.data(), line.row};
    };
    search.consider(
        [&](Trial<Row>& trial) { paint_row(trial.pen, trial.out, on_copy(trial), Tail::Written); });
    // Erasing helps only where characters shown give way to blanks.
    const int blank = line.blank_tail();
    if (line.next_dirty(blank, kColumns) != 0) {
        search.consider([&](Trial<Row>& trial) {
            paint_row(trial.pen, trial.out, on_copy(trial), Tail::ErasedLine);
        });
    }
    const int first = line.next_dirty(1, kColumns);
    bool blanked = false;
    for (int column = first; column < blank && !blanked; ++column)
        blanked = line.want[column - 1].ch == ' ' && line.dirty(column);
    if (blanked) {
        search.consider([&](Trial<Row>& trial) {
            const RowView copy = on_copy(trial);
            trial.pen.move_to(trial.out, first, copy.row);
            TerminalPen::erase_line(trial.out);
            copy.blank_from(first);
            paint_row(trial.pen, trial.out, copy, Tail::Written);
        });
    }
    const Trial<Row>& best = search.best();
    pen = best.pen;
    out += best.out;
    std::copy(best.shown.begin(), best.shown.end(), line.shown);
}

RowView view(const Screen& want, Screen& shown, int row) {
    return RowView{&want.at(1, row), &shown.at(1, row), row};
}

// The row from which one erase of the rest of the screen can do the work: the
// picture is blank from somewhere in it to the end, and it has a change there.
// 0 if there is none.
int erase_below_row(const Screen& want, Screen& shown, int rows) {
    int last = 0;  // the last row with something in it
    for (int row = 1; row <= rows; ++row)
        if (view(want, shown, row).blank_tail() > 1) last = row;
    for (int row = std::max(last, 1); row <= rows; ++row) {
        const RowView line = view(want, shown, row);
        if (line.next_dirty(line.blank_tail(), kColumns) != 0) return row;
    }
    return 0;
}

// All rows, each the shortest way; from the row where it is shorter, the rest
// of the screen erased at once.
void paint_screen(TerminalPen& pen, std::string& out, const Screen& want, Screen& shown, int rows) {
    const int below = erase_below_row(want, shown, rows);
    for (int row = 1; row <= rows; ++row) {
        if (row != below) {
            paint_row_best(pen, out, view(want, shown, row));
            continue;
        }
        Shortest<Screen> search(pen, shown);
        search.consider([&](Trial<Screen>& trial) {
            for (int rest = row; rest <= rows; ++rest)
                paint_row_best(trial.pen, trial.out, view(want, trial.shown, rest));
        });
        search.consider([&](Trial<Screen>& trial) {
            paint_row(trial.pen, trial.out, view(want, trial.shown, row), Tail::ErasedBelow);
            for (int rest = row + 1; rest <= rows; ++rest)
                view(want, trial.shown, rest).blank_from(1);
        });
        pen = search.best().pen;
        out += search.best().out;
        shown = search.best().shown;
        return;
    }
}

// Whether drawing the picture from `first_row` on, on blank, takes more than
// `bytes`: it takes at least one for each character.
bool more_characters(const Screen& want, int first_row, int rows, std::size_t bytes) {
    std::size_t count = 0;
    for (int row = first_row; row <= rows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (want.at(column, row).ch != ' ' && ++count > bytes) return true;
    return false;
}

}  // namespace

void Renderer::set_rows(int rows) {
    if (rows != rows_) valid_ = false;
    rows_ = rows;
}

std::string Renderer::flush(const Screen& screen) {
    const int rows = std::min(rows_, kRows);
    const bool full = !valid_;
    std::string start;
    if (full) {
        start = std::string(kClear) + kWrapOff;
        shown_ = Screen{};
        pen_ = TerminalPen{true, 1, 1, kDefaultColor};
        valid_ = true;
    }
    const auto finish = [&screen, rows](Trial<Screen>& trial) {
        trial.pen.move_to(trial.out, screen.cursor_column, std::min(screen.cursor_row, rows));
    };
    Shortest<Screen> search(pen_, shown_);
    // Painting over what is shown, row by row from the top.
    search.consider([&](Trial<Screen>& trial) {
        trial.out = start;
        paint_screen(trial.pen, trial.out, screen, trial.shown, rows);
        finish(trial);
    });
    int first_row = 0;
    for (int row = 1; row <= rows && first_row == 0; ++row)
        if (view(screen, shown_, row).changed()) first_row = row;
    // Erasing from the first change on and painting on blank: when most of
    // the screen is new.
    if (!full && first_row != 0 && !more_characters(screen, first_row, rows, search.bytes())) {
        const int column = view(screen, shown_, first_row).next_dirty(1, kColumns);
        search.consider([&](Trial<Screen>& trial) {
            trial.pen.move_to(trial.out, column, first_row);
            TerminalPen::erase_below(trial.out);
            view(screen, trial.shown, first_row).blank_from(column);
            for (int row = first_row + 1; row <= rows; ++row)
                view(screen, trial.shown, row).blank_from(1);
            paint_screen(trial.pen, trial.out, screen, trial.shown, rows);
            finish(trial);
        });
    }
    // Starting on the cursor's row and going round: when a menu's marker
    // moves up, the cursor stands on the old one.
    if (!full && first_row != 0 && pen_.row > first_row && search.bytes() <= kColumns &&
        view(screen, shown_, pen_.row).changed()) {
        search.consider([&](Trial<Screen>& trial) {
            for (int step = 0; step < rows; ++step) {
                const int row = (pen_.row - 1 + step) % rows + 1;
                paint_row_best(trial.pen, trial.out, view(screen, trial.shown, row));
            }
            finish(trial);
        });
    }
    const Trial<Screen>& best = search.best();
    pen_ = best.pen;
    shown_ = best.shown;
    if (full || best.out.size() > kBigUpdate) return kHideCursor + best.out + kShowCursor;
    return best.out;
}

std::string Renderer::size_notice(int columns, int rows) {
    std::string out = kClear;
    out += kWrapOff;
    const std::vector<std::string> lines = size_notice_lines(columns, rows);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
    out += kWrapOn;
    out += kShowCursor;
    valid_ = false;
    pen_ = TerminalPen{};
    return out;
}

std::string Renderer::leave() {
    std::string out = "\x1b[m";
    out += kWrapOn;
    out += kShowCursor;
    pen_ = TerminalPen{};
    if (!valid_) return out + "\r\n";
    int last = 0;  // the lowest row with something on it
    for (int row = 1; row <= std::min(rows_, kRows); ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (shown_.at(column, row).ch != ' ') last = row;
    valid_ = false;
    if (last < rows_) return out + "\x1b[" + std::to_string(last + 1) + "H";
    return out + "\x1b[" + std::to_string(rows_) + "H\r\n";
}

}  // namespace zolm
