#include "terminal/terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ansi/keyboard_modes.hpp"
#include "ansi/terminal_title.hpp"

namespace zolm {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr std::uint8_t kCtrlZ = 26;

// All a crash can still do for the terminal: default colour, autowrap back on,
// the cursor visible, a fresh line; before them, when they were asked for, the
// modified keys off.
constexpr std::string_view kCrashBytes = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";

}  // namespace

TerminalBackend::TerminalBackend(Output output, PanelFinder find_panel) {
    if (output == Output::Lines) lines_.emplace(std::move(find_panel));
    tty_ = tcgetattr(kIn, &saved_) == 0;
    // Only the terminal that shows the picture can be asked how to send its keys and
    // given a title; the line mode writes no escape byte at all.
    titles_ = !lines_ && isatty(kOut) == 1;
    modified_keys_ = titles_ && tty_;
    enter_raw_mode();
}

TerminalBackend::~TerminalBackend() {
    leave_screen();
    leave_raw_mode();
}

void TerminalBackend::set_title(std::string_view title) {
    if (!titles_ || title == title_) return;
    title_ = title;
    if (title_.empty()) give_title_back();
    else put_title();
}

// The terminal's own title is pushed once, as the modified keys are asked once: a
// SIGCONT after a stop from outside finds it pushed still.
void TerminalBackend::put_title() {
    if (!title_pushed_) {
        write_out(kTitlePush);
        title_pushed_ = true;
        arm_crash();
    }
    write_out(title_bytes(title_));
}

void TerminalBackend::give_title_back() {
    if (!title_pushed_) return;
    write_out(kTitlePop);
    title_pushed_ = false;
    arm_crash();
}

// What a crash writes: the modified keys off and the title given back, when asked
// and pushed, then the rest; a crash leaves the line mode's lines as they are.
void TerminalBackend::arm_crash() {
    std::string bytes = keys_asked_ ? std::string(kModifiedKeysOff) : std::string();
    if (title_pushed_) bytes += kTitlePop;
    if (!lines_) bytes += kCrashBytes;
    arm_crash_restore(kOut, tty_ ? kIn : -1, saved_, bytes);
}

// Every key as it is typed, unechoed: Enter stays CR, Ctrl+J LF, Ctrl-C and
// Ctrl-Z are bytes, Ctrl-S does not stop the output. TCSANOW keeps keys typed
// before the game started.
void TerminalBackend::enter_raw_mode() {
    if (tty_) {
        termios raw = saved_;
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT |
                                              INPCK | PARMRK);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        // The screen's bytes reach the terminal as they are: a line feed stays one
        // byte. The line mode's lines end as the terminal's own output does.
        if (!lines_) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(kIn, TCSANOW, &raw);
    }
    // Asked for once: a SIGCONT finds them asked still (after a stop from outside, and
    // after our own, whose SIGCONT comes once we have asked again), and every push
    // more would stay on the terminal's stack after the game.
    if (modified_keys_ && !keys_asked_) {
        write_out(kModifiedKeysOn);
        keys_asked_ = true;
    }
    if (!title_.empty()) put_title();
    arm_crash();
}

void TerminalBackend::leave_raw_mode() {
    give_title_back();
    if (keys_asked_) write_out(kModifiedKeysOff);
    keys_asked_ = false;
    if (tty_) tcsetattr(kIn, TCSANOW, &saved_);
    disarm_crash_restore();
}

std::optional<KeyEvent> TerminalBackend::take_key(const Screen& screen) {
    KeyEvent key;
    if (handle_signals(screen, key)) return key;
    present(screen);
    end_if_output_lost();
    if (next_key(key)) return key;
    return std::nullopt;
}

void TerminalBackend::show(const Screen& screen) { present(screen); }

// A screen nobody sees is no game: at its next wait for a key, a closed output (the
// reader of a pipe gone) ends it as its signal would have, once the terminal is
// restored; any other failure to write it with status 1.
void TerminalBackend::end_if_output_lost() const {
    if (output_error_ == 0) return;
    if (output_error_ == EPIPE) throw ProgramEnd{128 + SIGPIPE, SIGPIPE};
    throw ProgramEnd{1, 0};
}

void TerminalBackend::menu_shown(const MenuWait& wait) {
    if (lines_) lines_->menu_shown(wait);
}

void TerminalBackend::discard_keys() {
    input_.clear();
    if (tty_) tcflush(kIn, TCIFLUSH);
}

// True when a signal interrupts the game: `ending` says so. A signal that ends the
// program does so here, with the screen shown.
bool TerminalBackend::handle_signals(const Screen& screen, KeyEvent& ending) {
    const Signals recorded = signals_.take();
    if (recorded.terminate != 0) {
        present(screen);
        throw ProgramEnd{128 + recorded.terminate, recorded.terminate};
    }
    if (recorded.interrupt) {
        ending = KeyEvent::interrupt();
        return true;
    }
    if (recorded.suspend) suspend();
    else if (recorded.resume) resumed();
    if (recorded.resize) size_known_ = false;
    return false;
}

// The next key typed ahead, if any. Ctrl-Z from a terminal suspends; from a pipe it is
// the key of its byte. While the window is too small keys are held; from a terminal,
// Ctrl-C and Ctrl-Z still act, and so does its hanging up. Piped keys are held whole,
// and the end of the pipe comes after them.
bool TerminalBackend::next_key(KeyEvent& key) {
    std::deque<KeyEvent>& keys = input_.keys();
    // The line mode's own key is never the game's: it says the whole screen again.
    while (lines_ && !keys.empty() && keys.front().is_key(kWholeScreenKey)) {
        keys.pop_front();
        below_.invalidate();
        write_out(lines_->whole() + below_.said());
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const bool suspends = tty_ && it->is_key(kCtrlZ);
        const bool acts = suspends || (tty_ && it->type == KeyEvent::Type::Interrupt);
        if (too_small_ && !acts) continue;
        const KeyEvent event = *it;
        keys.erase(it);
        if (suspends) {
            suspend();
            return false;
        }
        key = event;
        return true;
    }
    if (!input_open_ && (keys.empty() || tty_)) {
        key = KeyEvent::interrupt();  // the end of input is Ctrl-C
        return true;
    }
    return false;
}

// The terminal as the shell had it, then stopped; on continuing, the modes are
// read again (they may have been changed meanwhile) and the game comes back.
void TerminalBackend::suspend() {
    leave_screen();
    leave_raw_mode();
    signals_.stop_self();
    if (tty_) tty_ = tcgetattr(kIn, &saved_) == 0;
    resumed();
}

// Back from the shell, the game's screen is shown again: drawn, or all its lines.
void TerminalBackend::resumed() {
    enter_raw_mode();
    size_known_ = false;
    if (lines_) {
        below_.invalidate();
        write_out(lines_->whole() + below_.said());
    }
}

// Lines need no window of any size: they wrap where the terminal wraps them.
void TerminalBackend::present(const Screen& screen) {
    if (lines_) {
        write_out(lines_->frame(screen) + below_.said());
        return;
    }
    if (!size_known_) {
        winsize size{};
        // The picture goes to stdout: a file, or a terminal that does not know its
        // size, is taken to be the game's size.
        const bool known =
            ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
        columns_ = known ? size.ws_col : kColumns;
        rows_ = known ? size.ws_row : kRows;
        too_small_ = columns_ < kColumns || rows_ < kRows - 1;
        renderer_.set_rows(rows_);
        renderer_.invalidate();
        below_.invalidate();
        notice_shown_ = false;
        size_known_ = true;
    }
    if (too_small_) {
        if (!notice_shown_) write_out(renderer_.size_notice(columns_, rows_));
        notice_shown_ = true;
    } else {
        const std::string picture = renderer_.flush(screen);
        below_.written(picture);
        write_out(picture + below_.draw(rows_));
    }
    drawn_ = true;
}

void TerminalBackend::leave_screen() {
    if (drawn_ && !lines_) write_out(below_.erase() + renderer_.leave());
}

// Until input, a signal, the end of a held ESC's wait or `limit`.
void TerminalBackend::wait_for_input(std::optional<std::chrono::milliseconds> limit) {
    pollfd fds[2] = {{signals_.wake_fd(), POLLIN, 0}, {kIn, POLLIN, 0}};
    const nfds_t count = input_open_ && input_.keys().size() < kMaxQueued ? 2 : 1;
    const KeyInput::Wait wait = input_.wait(limit, Clock::now());
    const int ready = poll(fds, count, wait.timeout_ms);
    if (ready == 0 && wait.completes_held) {
        input_.expire();
    } else if (ready > 0 && count == 2 && fds[1].revents != 0) {
        read_input();
    }
}

void TerminalBackend::read_input() {
    char buffer[4096];
    const ssize_t got = read(kIn, buffer, sizeof buffer);
    if (got > 0) {
        input_.feed({buffer, static_cast<std::size_t>(got)}, Clock::now());
        return;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // End of input or a hung-up terminal: the keys before it count, then it is
    // Ctrl-C (next_key).
    input_open_ = false;
    input_.expire();
}

// One write per flush, finished however the kernel splits it; an output that has
// failed once takes nothing more.
void TerminalBackend::write_out(std::string_view bytes) {
    std::size_t done = 0;
    while (output_error_ == 0 && done < bytes.size()) {
        const ssize_t wrote = write(kOut, bytes.data() + done, bytes.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EAGAIN) {
            pollfd out{kOut, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (wrote == 0 || errno != EINTR) {
            output_error_ = wrote == 0 ? EIO : errno;
        }
    }
}

}  // namespace zolm
