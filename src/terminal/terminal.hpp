#pragma once
// The game on a real terminal: keys from stdin, the picture on stdout. While it
// lives, stdin (when a terminal) is in raw mode; it puts back exactly the modes
// it found, on every way out. Stdin may also be a file or a pipe of keys.
// Waiting never spins: poll() on stdin and on the signals' wake-up pipe.
// In the line mode the picture is plain lines of text instead (lines/), for a screen
// reader, a braille display or a log: no escape byte, no cursor move, no colour.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

#include "ansi/input_backend.hpp"
#include "ansi/key_input.hpp"
#include "ansi/line_below.hpp"
#include "ansi/renderer.hpp"
#include "console/backend.hpp"
#include "lines/line_writer.hpp"
#include "terminal/terminal_signals.hpp"

namespace zolm {

class TerminalBackend : public InputBackend {
public:
    enum class Output { Screen, Lines };
    // `find_panel`: where a screen shows its panel, which the line mode says apart.
    explicit TerminalBackend(Output output = Output::Screen, PanelFinder find_panel = {});
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void show(const Screen& screen) override;
    void discard_keys() override;
    void menu_shown(const MenuWait& wait) override;
    // Only on a terminal that shows the picture; the terminal's own title is saved on
    // its title stack first, and given back on every way out and while suspended.
    void set_title(std::string_view title) override;
    // On row 26 when the window has it; in the line mode, a line after the frame's.
    void set_line_below(std::string_view line) override { below_.set(line); }

    // The error of the write that failed (the game then ended), or 0.
    int output_error() const { return output_error_; }

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;

    // Keys read ahead and not yet asked for; beyond this many stdin waits.
    static constexpr std::size_t kMaxQueued = 4096;

    void enter_raw_mode();
    void leave_raw_mode();
    bool handle_signals(const Screen& screen, KeyEvent& ending);
    bool next_key(KeyEvent& key);
    void suspend();
    void resumed();
    void present(const Screen& screen);
    void leave_screen();
    void read_input();
    void write_out(std::string_view bytes);
    void end_if_output_lost() const;
    void put_title();
    void give_title_back();
    void arm_crash();

    SignalWatch signals_;
    KeyInput input_;
    Renderer renderer_;
    std::optional<LineWriter> lines_;  // the line mode's, instead of the renderer
    LineBelow below_;
    bool tty_ = false;  // stdin is a terminal, and `saved_` its modes
    termios saved_{};
    bool modified_keys_ = false;  // the terminal is to be asked to report modified keys
    bool keys_asked_ = false;     // and is asked now
    bool titles_ = false;         // stdout is a terminal: it may be given a title
    std::string title_;           // ours, while there is one
    bool title_pushed_ = false;   // the terminal's own is on its stack
    bool input_open_ = true;
    int output_error_ = 0;  // of the write that failed: nothing more is written
    bool size_known_ = false;  // false after a resize: ask the terminal again
    bool too_small_ = false;
    bool notice_shown_ = false;
    int columns_ = kColumns;
    int rows_ = kRows;
    bool drawn_ = false;
};

}  // namespace zolm
