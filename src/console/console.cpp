/*
 * Keeps the picture in memory and passes it to the attached backend only when a key is awaited or
 * show is called. Text and numbers all go through write_char, which wraps by end_line, which
 * scrolls on the last row. Keys come back through next_key, one code a call.
 */
#include "console/console.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/format_real.hpp"

namespace zolm {

Console& console() {
    static Console the_console;
    return the_console;
}

void Console::reset() {
    // The assignment below overwrites every field, so the pointer is saved first; otherwise the
    // next read_key would find no backend and end the program.
    Backend* backend = backend_;
    *this = Console{};
    backend_ = backend;
}

// By doubling copies: a cell at a time, a replay of many screens spent most of its
// time here.
void Console::clear_screen() {
    auto& cells = screen_.cells;
    cells[0] = Cell{' ', color_};
    // Copies 1, 2, 4 and so on up to 1024 cells, then the 976 left of 2000. Source and target
    // never overlap, as memcpy requires.
    for (std::size_t done = 1; done < cells.size(); done *= 2)
        std::memcpy(&cells[done], &cells[0], sizeof(Cell) * std::min(done, cells.size() - done));
    screen_.cursor_column = 1;
    screen_.cursor_row = 1;
}

void Console::goto_xy(int column, int row) {
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
    screen_.cursor_column = column;
    screen_.cursor_row = row;
}

void Console::set_text_color(int color) { color_ = static_cast<std::uint8_t>(color & 15); }

void Console::write_text(std::string_view text) {
    for (char ch : text) write_char(ch);
}

void Console::write_char(char ch) {
    screen_.at(screen_.cursor_column, screen_.cursor_row) = Cell{ch, color_};
    // The wrap comes at once, not with the next character: one written at column 80 of row 25
    // scrolls the screen.
    if (screen_.cursor_column < kColumns) {
        ++screen_.cursor_column;
    } else {
        end_line();
    }
}

void Console::write_integer(std::int64_t value) { write_text(std::to_string(value)); }

void Console::write_real(double value, int width, int decimals) {
    write_text(format_real(value, width, decimals));
}

void Console::end_line() {
    screen_.cursor_column = 1;
    if (screen_.cursor_row < kRows) {
        ++screen_.cursor_row;
    } else {
        scroll_up();
    }
}

void Console::scroll_up() {
    std::copy(screen_.cells.begin() + kColumns, screen_.cells.end(), screen_.cells.begin());
    std::fill(screen_.cells.end() - kColumns, screen_.cells.end(), Cell{' ', color_});
}

void Console::show() {
    if (backend_ != nullptr) backend_->show(screen_);
}

void Console::restore(const Screen& screen, std::uint8_t color) {
    screen_ = screen;
    color_ = color;
    // A scan code left from before would otherwise be returned as the first key after the restore.
    pending_scan_.reset();
}

std::uint8_t Console::read_key() { return next_key(nullptr); }

std::uint8_t Console::read_key(const MenuWait& menu) { return next_key(&menu); }

// The second code of an extended key comes without a wait.
std::uint8_t Console::next_key(const MenuWait* menu) {
    if (pending_scan_) {
        std::uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    if (backend_ == nullptr) throw ProgramEnd{255};
    if (menu != nullptr) backend_->menu_shown(*menu);
    const KeyEvent event = backend_->wait_key(screen_);
    if (event.type == KeyEvent::Type::Interrupt) {
        // The "^C" is shown before the throw, since no later wait would draw it.
        backend_->discard_keys();
        write_text("^C");
        end_line();
        show();
        throw ProgramEnd{255};
    }
    // An extended key returns 0 now and its scan code on the next call.
    if (event.count >= 2) pending_scan_ = event.codes[1];
    return event.codes[0];
}

}  // namespace zolm
