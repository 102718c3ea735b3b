#include "terminal/terminal.hpp"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ansi/keyboard_modes.hpp"
#include "ansi/terminal_title.hpp"

namespace zolm {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// All a crash can still do for the terminal: default colour, autowrap back on,
// the cursor visible, a fresh line; before them, when they were asked for, the
// modified keys off.
constexpr std::string_view kCrashBytes = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";

}  // namespace

TerminalBackend::TerminalBackend() {
    tty_ = tcgetattr(kIn, &saved_) == 0;
    titles_ = isatty(kOut) == 1;
    // Only the terminal that shows the picture can be asked how to send its keys.
    modified_keys_ = tty_ && titles_;
    enter_raw_mode();
}

TerminalBackend::~TerminalBackend() {
    if (drawn_) write_out(renderer_.leave());
    leave_raw_mode();
}

void TerminalBackend::set_title(std::string_view title) {
    if (!titles_ || title == title_) return;
    title_ = title;
    if (title_.empty()) give_title_back();
    else put_title();
}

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

void TerminalBackend::arm_crash() {
    std::string bytes = modified_keys_ ? std::string(kModifiedKeysOff) : std::string();
    if (title_pushed_) bytes += kTitlePop;
    bytes += kCrashBytes;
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
        // Our bytes reach the terminal as they are: a line feed stays one byte.
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(kIn, TCSANOW, &raw);
    }
    if (modified_keys_) write_out(kModifiedKeysOn);
    if (!title_.empty()) put_title();
    arm_crash();
}

void TerminalBackend::leave_raw_mode() {
    give_title_back();
    if (modified_keys_) write_out(kModifiedKeysOff);
    if (tty_) tcsetattr(kIn, TCSANOW, &saved_);
    disarm_crash_restore();
}

KeyEvent TerminalBackend::wait_key(const Screen& screen) {
    for (;;) {
        KeyEvent event;
        if (handle_signals(event)) return event;
        present(screen);
        if (next_key(event)) return event;
        wait_for_input();
    }
}

// As wait_key, but no wait goes beyond the deadline; a signal, a resize or a
// suspend on the way does not start the wait afresh. Input already there is
// read even when no time is left.
std::optional<KeyEvent> TerminalBackend::wait_key_for(const Screen& screen,
                                                      std::chrono::milliseconds timeout) {
    using std::chrono::milliseconds;
    const auto deadline =
        Clock::now() + std::clamp(timeout, milliseconds::zero(), milliseconds(kLongestWait));
    bool polled = false;
    for (;;) {
        KeyEvent event;
        if (handle_signals(event)) return event;
        present(screen);
        if (next_key(event)) return event;
        const auto left = deadline - Clock::now();
        if (left <= left.zero() && polled) return std::nullopt;
        // Rounded up: a poll of 0 ms for the last fraction would spin.
        wait_for_input(std::max(std::chrono::ceil<milliseconds>(left), milliseconds::zero()));
        polled = true;
    }
}

void TerminalBackend::show(const Screen& screen) { present(screen); }

void TerminalBackend::discard_keys() {
    input_.clear();
    if (tty_) tcflush(kIn, TCIFLUSH);
}

// True when a signal ends the game: `ending` says how.
bool TerminalBackend::handle_signals(KeyEvent& ending) {
    const Signals recorded = signals_.take();
    if (recorded.terminate != 0) {
        ending = KeyEvent::terminated(recorded.terminate);
        return true;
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

// The next key typed ahead, if any. While the window is too small keys are held;
// from a terminal, Ctrl-C and Ctrl-Z still act, and so does its hanging up. Piped
// keys are held whole, and the end of the pipe comes after them.
bool TerminalBackend::next_key(KeyEvent& key) {
    std::deque<KeyEvent>& keys = input_.keys();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (too_small_ && (it->type == KeyEvent::Type::Key || !tty_)) continue;
        KeyEvent event = *it;
        keys.erase(it);
        if (event.type == KeyEvent::Type::Suspend) {
            if (tty_) {
                suspend();
                return false;
            }
            event = KeyEvent::key(26);  // only keys from a terminal suspend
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
    if (drawn_) write_out(renderer_.leave());
    leave_raw_mode();
    signals_.stop_self();
    if (tty_) tty_ = tcgetattr(kIn, &saved_) == 0;
    resumed();
}

void TerminalBackend::resumed() {
    enter_raw_mode();
    size_known_ = false;
}

void TerminalBackend::present(const Screen& screen) {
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
        notice_shown_ = false;
        size_known_ = true;
    }
    if (too_small_) {
        if (!notice_shown_) write_out(renderer_.size_notice(columns_, rows_));
        notice_shown_ = true;
    } else {
        write_out(renderer_.flush(screen));
    }
    drawn_ = true;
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

// One write per flush, finished however the kernel splits it; a terminal that
// is gone takes nothing more.
void TerminalBackend::write_out(std::string_view bytes) {
    std::size_t done = 0;
    while (output_open_ && done < bytes.size()) {
        const ssize_t wrote = write(kOut, bytes.data() + done, bytes.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EAGAIN) {
            pollfd out{kOut, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (wrote == 0 || errno != EINTR) {
            output_open_ = false;
        }
    }
}

}  // namespace zolm
