#pragma once
// A Windows console for tests: the console backend's calls land here. It keeps the
// modes and code pages set on it, a screen buffer of cells, the bytes written (and,
// where it reads escape sequences, a small terminal they are drawn on), and hands out
// the input it was given: records from its keyboard or bytes from a pipe.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"
#include "support/vt_screen.hpp"
#include "windows/console_api.hpp"

namespace zolm::test {

// What a console does with the mode that asks it to read escape sequences.
enum class Escapes {
    Read,     // takes it and reads them (Windows 10 and later)
    Ignored,  // takes it and still writes them as characters (wine's)
    Refused,  // does not take it (older consoles)
};

struct FakeConsoleOptions {
    bool input_console = true;   // standard input is the console (else a pipe)
    bool output_console = true;  // standard output is (else a file)
    Escapes escapes = Escapes::Read;
    int columns = kColumns;  // the window
    int rows = kRows;
    int left = 0;  // the window's place in a taller screen buffer
    int top = 0;
    // Background 1, foreground 8: unlike every colour the game chooses, so that its
    // default colour shows as itself.
    std::uint16_t attributes = 0x18;
};

// The record of pressing `key`, as a console reports it; Ctrl-C for the interrupt.
ConsoleInput record_of(const KeyEvent& key);

class FakeConsole : public ConsoleApi {
public:
    static constexpr std::uint32_t kInputMode = 0x01F7;  // a console's as cmd.exe leaves it
    static constexpr std::uint32_t kOutputMode = 0x0003;
    static constexpr unsigned kCodePage = 437;

    explicit FakeConsole(FakeConsoleOptions options = {});

    // Input, handed out one record (or all the bytes) per read. Once it has run out, an
    // untimed wait finds the console gone (or the pipe ended).
    void type(const ConsoleInput& record) { records_.push_back(record); }
    void type(const KeyEvent& key) { type(record_of(key)); }
    void pipe(const std::string& bytes) { piped_ += bytes; }
    void press_ctrl_break() { interrupt_ = true; }
    // The record that tells of the window's new size, which it has from that record on.
    void resize(int columns, int rows);

    // What it shows: the picture's cells from the window's top-left corner, in the
    // game's colours (the console's own foreground as the default colour), and cursor.
    Screen cells() const;
    // The same, at each read of the input.
    const std::vector<Screen>& reads() const { return reads_; }
    // The text of the window's row `row` (1-based) in its cells, without trailing
    // blanks; "" for a row the buffer lacks.
    std::string row_text(int row) const;
    const std::string& written() const { return written_; }
    const VtScreen& terminal() const { return terminal_; }
    std::uint16_t attributes_at(int x, int y) const;
    int cursor_x() const { return cursor_x_; }
    int cursor_y() const { return cursor_y_; }
    const std::vector<int>& timeouts() const { return timeouts_; }
    int cell_writes() const { return cell_writes_; }

    std::optional<std::uint32_t> in_mode, out_mode;
    unsigned in_code_page = kCodePage, out_code_page = kCodePage;
    std::string console_title = "Command Prompt";
    std::function<void()> armed;  // what on_abrupt_end was given
    int write_error = 0;  // once set, every write fails with it (a pipe's reader gone)

    std::optional<std::uint32_t> input_mode() override { return in_mode; }
    std::optional<std::uint32_t> output_mode() override { return out_mode; }
    bool set_input_mode(std::uint32_t mode) override;
    bool set_output_mode(std::uint32_t mode) override;
    unsigned input_code_page() override { return in_code_page; }
    unsigned output_code_page() override { return out_code_page; }
    void set_input_code_page(unsigned code_page) override { in_code_page = code_page; }
    void set_output_code_page(unsigned code_page) override { out_code_page = code_page; }
    ConsoleView view() override;
    int write(std::string_view bytes) override;
    void write_cells(int x, int y, const std::vector<ConsoleCell>& cells) override;
    void clear(int x, int y, int columns, int rows, std::uint16_t attributes) override;
    void set_cursor(int x, int y) override;
    std::string title() override { return console_title; }
    void set_title(const std::string& title) override { console_title = title; }
    Woken wait(int timeout_ms, bool watch_input) override;
    std::optional<std::vector<ConsoleInput>> read_console() override;
    InputBytes read_bytes() override;
    void discard_console_input() override { records_.clear(); }
    bool take_interrupt() override;
    void on_abrupt_end(std::function<void()> give_back) override { armed = std::move(give_back); }

private:
    bool reads_escapes() const;
    ConsoleCell& cell(int x, int y);

    FakeConsoleOptions options_;
    int buffer_columns_;
    int buffer_rows_;
    std::vector<ConsoleCell> buffer_;
    int cursor_x_ = 0;
    int cursor_y_ = 0;
    std::string written_;
    VtScreen terminal_;
    std::deque<ConsoleInput> records_;
    std::deque<std::pair<int, int>> sizes_;  // of the window-size records typed
    std::string piped_;
    bool interrupt_ = false;
    std::vector<Screen> reads_;
    std::vector<int> timeouts_;
    int cell_writes_ = 0;
};

}  // namespace zolm::test
