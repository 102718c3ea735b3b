/*
 * Turns asynchronous signals into flags that the game collects when it is ready, and keeps a
 * prepared restore of the terminal for a crash. The handlers can reach only globals, so the state
 * lives here at file level and serves one SignalWatch at a time. A watched signal sets its flag
 * and puts a byte in the pipe; take() empties the pipe and turns the flags into a Signals. The
 * crash data is filled in beforehand by arm_crash_restore, as a crash handler can build nothing
 * safely.
 */
#include "terminal/terminal_signals.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

namespace zolm {

namespace {

constexpr std::array kWatched = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t g_recorded[kWatched.size()];
int g_wake_read = -1;
int g_wake_write = -1;

std::array<struct sigaction, kWatched.size()> g_old_watched;
std::array<struct sigaction, kCrashes.size()> g_old_crashes;
struct sigaction g_old_pipe;
stack_t g_old_stack;
// The crash handler runs here, so that a stack overflow is restored from too.
alignas(16) char g_crash_stack[64 * 1024];

std::atomic<bool> g_crash_armed{false};
int g_crash_out = -1;
int g_crash_tty = -1;
termios g_crash_modes;
char g_crash_bytes[64];
std::size_t g_crash_length = 0;

void record(int sig) {
    // The interrupted code may be about to read errno, which the write below can change.
    const int saved_errno = errno;
    for (std::size_t i = 0; i < kWatched.size(); ++i)
        if (kWatched[i] == sig) g_recorded[i] = 1;
    const char byte = 0;
    // The pipe does not block: when it is full the byte is lost, but those already in it wake the
    // poll.
    [[maybe_unused]] const ssize_t ignored = write(g_wake_write, &byte, 1);
    errno = saved_errno;
}

void on_crash(int sig) {
    // The exchange lets one crash through, so a second one during the restore goes straight to its
    // default action.
    if (g_crash_armed.exchange(false)) {
        [[maybe_unused]] const ssize_t ignored = write(g_crash_out, g_crash_bytes, g_crash_length);
        if (g_crash_tty >= 0) tcsetattr(g_crash_tty, TCSANOW, &g_crash_modes);
    }
    signal(sig, SIG_DFL);
    // The signal is blocked while its handler runs, so this one is delivered on return and ends
    // the process with the signal's own status.
    raise(sig);
}

bool take_recorded(int sig) {
    for (std::size_t i = 0; i < kWatched.size(); ++i) {
        if (kWatched[i] == sig && g_recorded[i] != 0) {
            g_recorded[i] = 0;
            return true;
        }
    }
    return false;
}

}  // namespace

SignalWatch::SignalWatch() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        g_wake_read = fds[0];
        g_wake_write = fds[1];
    }
    for (auto& flag : g_recorded) flag = 0;

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked read returns so that the signal is seen at once.
    action.sa_handler = record;
    for (std::size_t i = 0; i < kWatched.size(); ++i)
        sigaction(kWatched[i], &action, &g_old_watched[i]);

    stack_t stack{};
    stack.ss_sp = g_crash_stack;
    stack.ss_size = sizeof g_crash_stack;
    sigaltstack(&stack, &g_old_stack);
    action.sa_handler = on_crash;
    action.sa_flags = SA_ONSTACK;
    for (std::size_t i = 0; i < kCrashes.size(); ++i)
        sigaction(kCrashes[i], &action, &g_old_crashes[i]);

    action.sa_handler = SIG_IGN;
    action.sa_flags = 0;
    sigaction(SIGPIPE, &action, &g_old_pipe);
}

SignalWatch::~SignalWatch() {
    // The old handlers return before the pipe closes, so that record() never writes to a closed or
    // reused descriptor.
    sigaction(SIGPIPE, &g_old_pipe, nullptr);
    for (std::size_t i = 0; i < kCrashes.size(); ++i)
        sigaction(kCrashes[i], &g_old_crashes[i], nullptr);
    sigaltstack(&g_old_stack, nullptr);
    for (std::size_t i = 0; i < kWatched.size(); ++i)
        sigaction(kWatched[i], &g_old_watched[i], nullptr);
    close(g_wake_read);
    close(g_wake_write);
    g_wake_read = g_wake_write = -1;
}

int SignalWatch::wake_fd() const { return g_wake_read; }

Signals SignalWatch::take() {
    char drain[64];
    // Emptied before the flags are read: a signal arriving in between leaves its byte, and the
    // next poll wakes for it. The other way round, its byte could go while its flag stayed unseen.
    while (read(g_wake_read, drain, sizeof drain) > 0) {
    }
    Signals signals;
    signals.interrupt = take_recorded(SIGINT);
    // Each flag is cleared even once one is chosen; with SIGHUP and SIGQUIT both recorded, SIGHUP
    // is reported and SIGQUIT dropped.
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT})
        if (take_recorded(sig) && signals.terminate == 0) signals.terminate = sig;
    signals.suspend = take_recorded(SIGTSTP);
    signals.resume = take_recorded(SIGCONT);
    signals.resize = take_recorded(SIGWINCH);
    return signals;
}

void SignalWatch::stop_self() {
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    // Returns after SIGCONT, which record() has noted too, so the next take() also reports a
    // resume.
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

void arm_crash_restore(int out_fd, int tty_fd, const termios& modes, std::string_view bytes) {
    // Disarmed while the fields change, so a crash halfway through writes no mixture of old and
    // new.
    g_crash_armed = false;
    g_crash_out = out_fd;
    g_crash_tty = tty_fd;
    g_crash_modes = modes;
    g_crash_length = std::min(bytes.size(), sizeof g_crash_bytes);
    std::copy_n(bytes.data(), g_crash_length, g_crash_bytes);
    g_crash_armed = true;
}

void disarm_crash_restore() { g_crash_armed = false; }

}  // namespace zolm
