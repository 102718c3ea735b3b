/*
 * Stands in for a Windows console in memory, so that console code can be tested without a window.
 * Output goes to a cell buffer or, once escape sequences are switched on and understood, to a
 * terminal model; input comes from queued records or piped bytes. Each read first stores the
 * screen as it stands, which gives a test what the player saw at that moment. Buffer positions
 * count from 0 and include the window's offset, while the screens handed to tests count from 1.
 */
#include "support/fake_console.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace zolm::test {

namespace {

using namespace console_key;

// Builds a key-down record with a repeat count of 1. The character stays 0 for keys that type
// none, such as the arrows.
ConsoleInput pressed(std::uint16_t key, char16_t character = 0, std::uint32_t held = 0) {
    return {ConsoleInput::Type::Key, true, 1, key, character, held};
}

// Takes the second byte of a two-byte DOS key code and returns the record a console would deliver
// for that key.
ConsoleInput extended_record(std::uint8_t scan) {
    switch (scan) {
        case 72: return pressed(kUp);
        case 80: return pressed(kDown);
        case 75: return pressed(kLeft);
        case 77: return pressed(kRight);
        case 71: return pressed(kHome);
        case 79: return pressed(kEnd);
        case 73: return pressed(kPrior);
        case 81: return pressed(kNext);
        case 82: return pressed(kInsert);
        case 83: return pressed(kDelete);
        // F11 and F12 do not follow F10 in the scan codes, so they cannot join the range below,
        // which maps 59 to F1 and 68 to F10.
        case 133: return pressed(kF1 + 10);
        case 134: return pressed(kF12);
        case 3: return pressed('2', 0, kLeftCtrl);
        default: break;
    }
    if (scan >= 59 && scan <= 68) return pressed(static_cast<std::uint16_t>(kF1 + scan - 59));
    return pressed(kClear);  // a key the game knows no code for
}

}  // namespace

// Turns a key as the game knows it back into a console record, so that a test can send its keys
// through the code that decodes records.
ConsoleInput record_of(const KeyEvent& key) {
    if (key.type == KeyEvent::Type::Interrupt) return pressed('C', 3, kLeftCtrl);
    if (key.count == 2) return extended_record(key.codes[1]);
    const char16_t c = key.codes[0];
    // 10 and 13 must be handled before the range 1 to 26, which would otherwise make them Ctrl+J
    // and Ctrl+M.
    if (c == 10) return pressed(kReturn, 10, kLeftCtrl);
    if (c == 13) return pressed(kReturn, 13);
    if (c == 27) return pressed(kEscape, 27);
    // Control codes count from Ctrl+A: 1 becomes the key A, 26 the key Z, each with the control
    // code as its character.
    if (c >= 1 && c <= 26) return pressed(static_cast<std::uint16_t>('A' + c - 1), c, kLeftCtrl);
    // The key code of a letter is its capital in either case; the character and the Shift state
    // tell "q" from "Q".
    if (c >= 'a' && c <= 'z') return pressed(static_cast<std::uint16_t>(c - 'a' + 'A'), c);
    if (c >= 'A' && c <= 'Z') return pressed(c, c, kShift);
    if (c >= '0' && c <= '9') return pressed(c, c);
    return pressed(c == ' ' ? kSpace : 0, c);
}

// The buffer covers the offset plus at least the game's screen, even when the window is smaller.
// Its size is computed from buffer_columns_ and buffer_rows_, so the class must declare those two
// before buffer_.
FakeConsole::FakeConsole(FakeConsoleOptions options)
    : options_(options),
      buffer_columns_(options.left + std::max(options.columns, kColumns)),
      buffer_rows_(options.top + std::max(options.rows, kRows)),
      buffer_(static_cast<std::size_t>(buffer_columns_ * buffer_rows_),
              ConsoleCell{u' ', options.attributes}),
      cursor_x_(options.left),
      cursor_y_(options.top),
      terminal_(std::max(options.columns, kColumns), std::max(options.rows, kRows)) {
    if (options.input_console) in_mode = kInputMode;
    if (options.output_console) out_mode = kOutputMode;
}

// The new size waits in a queue beside its record and takes effect when read_console hands that
// record out; until then view() reports the old size.
void FakeConsole::resize(int columns, int rows) {
    sizes_.push_back({columns, rows});
    records_.push_back({ConsoleInput::Type::WindowSize, false, 1, 0, 0, 0});
}

bool FakeConsole::reads_escapes() const {
    return out_mode && (*out_mode & console_mode::kVirtualTerminalProcessing) != 0 &&
           options_.escapes == Escapes::Read;
}

// A position outside the buffer gets one shared spare cell, so stray writes leave the buffer alone
// and callers need no bounds check.
ConsoleCell& FakeConsole::cell(int x, int y) {
    static ConsoleCell outside;
    if (x < 0 || y < 0 || x >= buffer_columns_ || y >= buffer_rows_) return outside;
    return buffer_[static_cast<std::size_t>(y * buffer_columns_ + x)];
}

std::uint16_t FakeConsole::attributes_at(int x, int y) const {
    return buffer_[static_cast<std::size_t>(y * buffer_columns_ + x)].attributes;
}

Screen FakeConsole::cells() const {
    Screen screen;
    // The console's own foreground counts as the default colour, so text in it compares equal
    // whatever attributes the test chose. The background bits are dropped.
    const int own = options_.attributes & 0x0F;
    for (int row = 1; row <= kRows && row <= buffer_rows_ - options_.top; ++row) {
        for (int column = 1; column <= kColumns && column <= buffer_columns_ - options_.left;
             ++column) {
            const ConsoleCell& c = buffer_[static_cast<std::size_t>(
                (options_.top + row - 1) * buffer_columns_ + options_.left + column - 1)];
            const int foreground = c.attributes & 0x0F;
            screen.at(column, row) = Cell{static_cast<char>(c.ch),
                                          static_cast<std::uint8_t>(
                                              foreground == own ? kDefaultColor : foreground)};
        }
    }
    screen.cursor_column = cursor_x_ - options_.left + 1;
    screen.cursor_row = cursor_y_ - options_.top + 1;
    return screen;
}

std::string FakeConsole::row_text(int row) const {
    const int y = options_.top + row - 1;
    if (y < 0 || y >= buffer_rows_) return "";
    std::string text;
    for (int x = options_.left; x < buffer_columns_; ++x)
        text += static_cast<char>(buffer_[static_cast<std::size_t>(y * buffer_columns_ + x)].ch);
    // For a blank row the search returns npos, and adding 1 wraps it to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool FakeConsole::set_input_mode(std::uint32_t mode) {
    in_mode = mode;
    return true;
}

bool FakeConsole::set_output_mode(std::uint32_t mode) {
    // A refused mode leaves out_mode as it was, so later output still goes to the cells.
    if ((mode & console_mode::kVirtualTerminalProcessing) != 0 &&
        options_.escapes == Escapes::Refused)
        return false;
    out_mode = mode;
    return true;
}

ConsoleView FakeConsole::view() {
    return {options_.left, options_.top, options_.columns, options_.rows,
            cursor_x_,     cursor_y_,    options_.attributes};
}

// Without escape sequences read, bytes are characters at the cursor; CR and LF move it.
int FakeConsole::write(std::string_view bytes) {
    // A failing write records nothing. Otherwise the bytes are kept in written_ even when the
    // output is no console.
    if (write_error != 0) return write_error;
    written_ += bytes;
    if (!options_.output_console) return 0;
    if (reads_escapes()) {
        terminal_.feed(bytes);
        return 0;
    }
    for (char ch : bytes) {
        if (ch == '\r') {
            // Both CR and LF go to column 0 of the buffer, not to the window's left edge.
            cursor_x_ = 0;
        } else if (ch == '\n') {
            cursor_x_ = 0;
            ++cursor_y_;
        } else {
            // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended:
            // 0x82 stays 0x0082 and does not become 0xFF82.
            cell(cursor_x_, cursor_y_) = {static_cast<char16_t>(static_cast<unsigned char>(ch)),
                                          options_.attributes};
            if (++cursor_x_ == buffer_columns_) {
                cursor_x_ = 0;
                ++cursor_y_;
            }
        }
    }
    return 0;
}

// The cursor does not move, and cells past the right edge are dropped instead of wrapping to the
// next row.
void FakeConsole::write_cells(int x, int y, const std::vector<ConsoleCell>& cells) {
    ++cell_writes_;
    for (std::size_t i = 0; i < cells.size(); ++i) cell(x + static_cast<int>(i), y) = cells[i];
}

void FakeConsole::clear(int x, int y, int columns, int rows, std::uint16_t attributes) {
    for (int row = y; row < y + rows; ++row)
        for (int column = x; column < x + columns; ++column)
            cell(column, row) = {u' ', attributes};
}

void FakeConsole::set_cursor(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
}

ConsoleApi::Woken FakeConsole::wait(int timeout_ms, bool watch_input) {
    timeouts_.push_back(timeout_ms);
    // An interrupt goes before waiting input and stays pending until take_interrupt clears it.
    if (interrupt_) return Woken::Signal;
    // A wait without a limit reports input even when no record is left, since nothing could ever
    // end it; read_console then returns nullopt. Piped input is always ready.
    const bool input = options_.input_console ? !records_.empty() || timeout_ms < 0 : true;
    if (watch_input && input) return Woken::Input;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeout_ms, 0)));
    return Woken::Timeout;
}

std::optional<std::vector<ConsoleInput>> FakeConsole::read_console() {
    reads_.push_back(reads_escapes() ? terminal_.screen() : cells());
    if (records_.empty()) return std::nullopt;
    std::vector<ConsoleInput> one = {records_.front()};
    records_.pop_front();
    // One record is delivered per read, so a resize applies exactly between the keys queued around
    // it.
    if (one.front().type == ConsoleInput::Type::WindowSize && !sizes_.empty()) {
        options_.columns = sizes_.front().first;
        options_.rows = sizes_.front().second;
        sizes_.pop_front();
    }
    return one;
}

InputBytes FakeConsole::read_bytes() {
    reads_.push_back(reads_escapes() ? terminal_.screen() : cells());
    // The first read takes all the piped bytes; later ones get an empty string.
    return {std::exchange(piped_, std::string()), true};
}

bool FakeConsole::take_interrupt() { return std::exchange(interrupt_, false); }

}  // namespace zolm::test
