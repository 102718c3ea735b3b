#pragma once
// Signals while the game owns the terminal. The handlers of the signals the
// game answers only record them and wake the waiting poll through a pipe; the
// game acts on them when it waits for a key. The crash signals restore the
// terminal (write and tcsetattr only, once) and then die as they would have.
#include <csignal>
#include <string_view>

#include <termios.h>

namespace zolm {

// What was recorded since the last take().
struct Signals {
    bool interrupt = false;  // SIGINT
    int terminate = 0;       // SIGTERM, SIGHUP or SIGQUIT (the first of them)
    bool suspend = false;    // SIGTSTP
    bool resume = false;     // SIGCONT
    bool resize = false;     // SIGWINCH
};

class SignalWatch {
public:
    SignalWatch();   // installs the handlers and ignores SIGPIPE
    ~SignalWatch();  // puts back the handlers that were there before
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable when a signal was recorded.
    int wake_fd() const;
    Signals take();

    // Stops the process as SIGTSTP would have, and returns once it is continued.
    void stop_self();
};

// What a crash writes to `out_fd` and the modes it sets on `tty_fd` (-1: none)
// before it dies. `bytes` must be short; it is copied.
void arm_crash_restore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes);
void disarm_crash_restore();

}  // namespace zolm
