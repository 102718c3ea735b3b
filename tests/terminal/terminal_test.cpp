// The terminal backend on piped keys: the timed wait for a key waits no longer than
// asked and never spins, whatever comes on the way; screens that cannot be written
// end the game.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <cerrno>
#include <unistd.h>

#include "support/scripted_backend.hpp"
#include "terminal/terminal.hpp"

namespace zolm::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Where stdout goes while a test runs.
enum class Stdout {
    Discarded,   // /dev/null
    ClosedPipe,  // a pipe whose reader is gone
    FullDisk,    // /dev/full
};

// Stdin a pipe the test types into, stdout thrown away (or failing), for as long as it
// lives; then both as they were. Check results after it is gone: failures print on stdout.
class PipedStdio {
public:
    explicit PipedStdio(Stdout out = Stdout::Discarded) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        saved_in_ = dup(STDIN_FILENO);
        saved_out_ = dup(STDOUT_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        typing_ = fds[1];
        int screen = -1;
        if (out == Stdout::ClosedPipe) {
            if (pipe(fds) != 0) std::abort();
            close(fds[0]);
            screen = fds[1];
        } else {
            screen = open(out == Stdout::FullDisk ? "/dev/full" : "/dev/null", O_WRONLY);
        }
        dup2(screen, STDOUT_FILENO);
        close(screen);
    }
    ~PipedStdio() {
        close_input();
        dup2(saved_in_, STDIN_FILENO);
        dup2(saved_out_, STDOUT_FILENO);
        close(saved_in_);
        close(saved_out_);
    }
    PipedStdio(const PipedStdio&) = delete;
    PipedStdio& operator=(const PipedStdio&) = delete;

    void type(std::string_view bytes) const {
        if (write(typing_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }
    void close_input() {
        if (typing_ >= 0) close(typing_);
        typing_ = -1;
    }

private:
    int saved_in_ = -1;
    int saved_out_ = -1;
    int typing_ = -1;
};

milliseconds thread_cpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<milliseconds>(std::chrono::seconds(now.tv_sec) +
                                                    std::chrono::nanoseconds(now.tv_nsec));
}

struct Timed {
    std::string key;
    milliseconds took;
    milliseconds cpu;
};

Timed timed_wait(TerminalBackend& terminal, milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    const milliseconds cpu = thread_cpu();
    const std::string key = describe(terminal.wait_key_for(Screen{}, timeout));
    return {key, std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start),
            thread_cpu() - cpu};
}

// Runs `act` on another thread after `delay`.
class Later {
public:
    Later(milliseconds delay, std::function<void()> act)
        : thread_([delay, act = std::move(act)] {
              std::this_thread::sleep_for(delay);
              act();
          }) {}
    ~Later() { thread_.join(); }

private:
    std::thread thread_;
};

TEST(TimedWait, NothingInTimeIsNoneAfterTheTimeoutEvenThroughAResize) {
    Timed quiet;
    Timed resized;
    {
        PipedStdio stdio;
        TerminalBackend terminal;
        quiet = timed_wait(terminal, 150ms);
        Later resize(40ms, [] { kill(getpid(), SIGWINCH); });
        resized = timed_wait(terminal, 150ms);
    }
    EXPECT_EQ(quiet.key, "none");
    EXPECT_GE(quiet.took, 150ms);
    EXPECT_LT(quiet.took, 5s);
    EXPECT_LE(quiet.cpu, 30ms) << "the wait spins";
    EXPECT_EQ(resized.key, "none");
    EXPECT_GE(resized.took, 150ms) << "a resize ended the wait";
    EXPECT_LT(resized.took, 5s);
}

TEST(TimedWait, AKeyComesAsSoonAsTypedAndOneThereComesWithNoTimeLeft) {
    Timed typed;
    std::string at_once;
    std::string then;
    {
        PipedStdio stdio;
        TerminalBackend terminal;
        {
            Later type(50ms, [&] { stdio.type("y"); });
            typed = timed_wait(terminal, 20s);
        }
        stdio.type("x");
        at_once = describe(terminal.wait_key_for(Screen{}, 0ms));
        then = describe(terminal.wait_key_for(Screen{}, 0ms));
    }
    EXPECT_EQ(typed.key, "121");
    EXPECT_LT(typed.took, 10s);
    EXPECT_EQ(at_once, "120");
    EXPECT_EQ(then, "none");
}

// Waits shorter than the escape wait must not keep a lone ESC from ever being a key,
// nor cut an arrow's bytes apart.
TEST(TimedWait, ALoneEscapeCompletesAcrossShortWaits) {
    std::vector<std::string> keys;
    std::string cut;
    std::string arrow;
    {
        PipedStdio stdio;
        TerminalBackend terminal;
        stdio.type("\x1b");
        for (int i = 0; i < 100 && (keys.empty() || keys.back() == "none"); ++i)
            keys.push_back(describe(terminal.wait_key_for(Screen{}, 5ms)));
        stdio.type("\x1b[");
        cut = describe(terminal.wait_key_for(Screen{}, 1ms));
        stdio.type("A");
        arrow = describe(terminal.wait_key_for(Screen{}, 1s));
    }
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "27");
    EXPECT_LT(keys.size(), 100u);
    EXPECT_EQ(cut, "none");
    EXPECT_EQ(arrow, "0,72");
}

TEST(TimedWait, CtrlCAndTheEndOfInputEndIt) {
    std::string interrupted;
    std::string ended;
    {
        PipedStdio stdio;
        TerminalBackend terminal;
        {
            Later interrupt(30ms, [] { kill(getpid(), SIGINT); });
            interrupted = describe(terminal.wait_key_for(Screen{}, 20s));
        }
        stdio.type("k");
        stdio.close_input();
        ended = describe(terminal.wait_key_for(Screen{}, 20s));
        ended += " " + describe(terminal.wait_key_for(Screen{}, 20s));
    }
    EXPECT_EQ(interrupted, "INT");
    EXPECT_EQ(ended, "107 INT");
}

// Screens that cannot be written end the game at its next wait, drawn or in lines, as
// a hang-up does, before a key typed is taken: a closed pipe by SIGPIPE, once the
// terminal is restored; any other write error with status 1.
TEST(Output, ThatCannotBeWrittenEndsTheGame) {
    struct Case {
        TerminalBackend::Output mode;
        Stdout out;
        ProgramEnd expected;
        int error;
    };
    const Case cases[] = {
        {TerminalBackend::Output::Screen, Stdout::ClosedPipe, {128 + SIGPIPE, SIGPIPE}, EPIPE},
        {TerminalBackend::Output::Lines, Stdout::ClosedPipe, {128 + SIGPIPE, SIGPIPE}, EPIPE},
        {TerminalBackend::Output::Screen, Stdout::FullDisk, {1, 0}, ENOSPC},
        {TerminalBackend::Output::Lines, Stdout::FullDisk, {1, 0}, ENOSPC},
    };
    Screen screen;  // with something to write
    screen.at(1, 1) = Cell{'Z', 2};
    for (const Case& c : cases) {
        std::string key;
        std::optional<ProgramEnd> end;
        int error = 0;
        {
            PipedStdio stdio(c.out);
            stdio.type("cx");
            TerminalBackend terminal(c.mode);
            try {
                key = describe(terminal.wait_key(screen));
            } catch (const ProgramEnd& thrown) {
                end = thrown;
            }
            error = terminal.output_error();
        }
        ASSERT_TRUE(end.has_value()) << "the game went on with key " << key;
        EXPECT_EQ(end->status, c.expected.status);
        EXPECT_EQ(end->signal, c.expected.signal);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace zolm::test
