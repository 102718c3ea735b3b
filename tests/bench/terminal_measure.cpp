// What a player feels of the game on a terminal: the real binary on a
// pseudo-terminal of 80x25 plays a reference game key by key. It measures the
// time from a key's bytes to the end of the frame they cause, the start-up to
// the first frame, the peak memory, and what the game costs while it waits.
// Given the ncurses peer (zolm_ncurses_replay), it plays the same keys to it
// for the same figures.
//
//   zolm_measure ZOLM TRANSCRIPT IDLE_SECONDS [NCURSES_REPLAY]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/transcript.hpp"
#include "support/vt_screen.hpp"

extern char** environ;

namespace zolm::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A frame that has not come within this long is a failure, not a figure.
constexpr auto kFrameTimeout = 10s;
constexpr int kRounds = 3;

bool same(const test::ExpectedScreen& a, const test::ExpectedScreen& b) {
    return a.cursor_column == b.cursor_column && a.cursor_row == b.cursor_row && a.text == b.text &&
           a.color == b.color;
}

// A program on the slave side of a pseudo-terminal, in a scratch directory
// that holds the game's "debug" file. What the game draws is read into a
// strict test terminal; the peer marks the end of each frame with a NUL.
class OnPty {
public:
    OnPty(const std::vector<std::string>& args, const test::Transcript& t) {
        char pattern[] = "/tmp/zolm-measure-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::ofstream(dir_ + "/debug", std::ios::binary) << t.debug_bytes.value_or("");
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm", 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~OnPty() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        std::filesystem::remove_all(dir_);
    }
    OnPty(const OnPty&) = delete;
    OnPty& operator=(const OnPty&) = delete;

    int pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    void type(const std::string& bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot type into the pty");
    }

    // Reads until the terminal shows `expected`; the time the last bytes came.
    // The last picture is followed by the game's goodbye, which moves the cursor.
    Clock::time_point wait_for(const test::ExpectedScreen& expected, const std::string& what,
                               bool check_cursor = true) {
        for (;;) {
            if (!terminal_.errors().empty())
                throw std::runtime_error(what + ": unexpected output\n" + terminal_.errors());
            if (fed_ && test::compare_screen(terminal_.screen(), expected, check_cursor).empty())
                return last_read_;
            const std::string bytes = read_some();
            if (bytes.empty()) {
                throw std::runtime_error(what + ": the screen did not come\n" +
                                         test::compare_screen(terminal_.screen(), expected));
            }
            terminal_.feed(bytes);
            fed_ = true;
        }
    }

    // Reads up to the peer's end-of-frame mark; the time it came.
    Clock::time_point wait_for_mark(const std::string& what) {
        for (;;) {
            const std::string bytes = read_some();
            if (bytes.empty()) throw std::runtime_error(what + ": no frame came");
            if (bytes.find('\0') != std::string::npos) return last_read_;
        }
    }

    // Reads what is left until the program ends; what it used.
    rusage finish() {
        char buffer[65536];
        while (read(master_, buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        reaped_ = true;
        return usage;
    }

private:
    // What came within the frame timeout, "" if nothing or the program is gone.
    std::string read_some() {
        pollfd in{master_, POLLIN, 0};
        const int timeout = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(kFrameTimeout).count());
        if (poll(&in, 1, timeout) <= 0) return "";
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return "";
        last_read_ = Clock::now();
        return {buffer, static_cast<std::size_t>(got)};
    }

    std::string dir_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    bool fed_ = false;
    Clock::time_point started_;
    Clock::time_point last_read_;
    test::VtScreen terminal_;
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

struct KeyTimes {
    std::vector<double> latencies;  // microseconds
    std::size_t untimed = 0;
    double startup = 0;
    long peak_kib = 0;
    double cpu = 0;  // user and system, microseconds
};

// Types every key of `t`, timing each until `shown(next picture, what, last)`.
template <typename Shown>
KeyTimes time_keys(OnPty& program, const test::Transcript& t, Shown shown) {
    KeyTimes times;
    times.startup = micros(shown(t.waits.at(0), "first frame", false) - program.started());
    for (std::size_t i = 0; i < t.keys.size(); ++i) {
        const bool last = i + 1 == t.keys.size();
        const test::ExpectedScreen& next = last ? t.final_screen : t.waits[i + 1];
        const auto sent = Clock::now();
        program.type(t.keys[i].bytes);
        if (!last && same(next, t.waits[i])) {
            // Nothing shows the key was taken: give the game time for it.
            ++times.untimed;
            std::this_thread::sleep_for(5ms);
            continue;
        }
        times.latencies.push_back(
            micros(shown(next, "after key " + std::to_string(i + 1), last) - sent));
    }
    const rusage usage = program.finish();
    times.peak_kib = usage.ru_maxrss;
    times.cpu = micros(std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
    return times;
}

void report(const char* who, const KeyTimes& times) {
    std::printf("%s: %zu keys timed (%zu change nothing on the screen)\n", who,
                times.latencies.size(), times.untimed);
    std::printf("  key to frame: median %.0f us, 99th percentile %.0f us, worst %.0f us\n",
                percentile(times.latencies, 0.5), percentile(times.latencies, 0.99),
                percentile(times.latencies, 1.0));
}

KeyTimes play_game(const std::string& binary, const test::Transcript& t) {
    OnPty game({binary, "--seed", std::to_string(t.seed)}, t);
    return time_keys(game, t, [&game](const test::ExpectedScreen& next, const std::string& what,
                                      bool last) { return game.wait_for(next, what, !last); });
}

KeyTimes play_peer(const std::string& peer, const std::string& transcript,
                   const test::Transcript& t) {
    OnPty replay({peer, transcript}, t);
    return time_keys(replay, t, [&replay](const test::ExpectedScreen&, const std::string& what,
                                          bool) { return replay.wait_for_mark(what); });
}

// The game and the peer take turns, so that a busy spell of the machine falls
// on both; their times are pooled over the rounds.
void play_rounds(const std::string& binary, const std::string& transcript,
                 const test::Transcript& t, const std::string& peer) {
    KeyTimes ours;
    KeyTimes theirs;
    std::vector<double> startups;
    for (int round = 0; round < kRounds; ++round) {
        const KeyTimes game = play_game(binary, t);
        ours.latencies.insert(ours.latencies.end(), game.latencies.begin(), game.latencies.end());
        ours.untimed += game.untimed;
        ours.peak_kib = std::max(ours.peak_kib, game.peak_kib);
        ours.cpu += game.cpu;
        startups.push_back(game.startup);
        if (peer.empty()) continue;
        const KeyTimes replay = play_peer(peer, transcript, t);
        theirs.latencies.insert(theirs.latencies.end(), replay.latencies.begin(),
                                replay.latencies.end());
        theirs.untimed += replay.untimed;
    }
    report("zolm", ours);
    std::printf("  start-up to the first frame: %.1f ms (median)\n",
                percentile(startups, 0.5) / 1000);
    std::printf("  peak memory (RSS): %ld KiB\n", ours.peak_kib);
    std::printf("  CPU time per key, start-up included: %.0f us\n",
                ours.cpu / static_cast<double>(kRounds * t.keys.size()));
    // Only the peer's key to frame: it reads the whole transcript at start-up.
    if (!peer.empty()) report("ncurses peer", theirs);
}

// utime + stime in clock ticks, and the context switches, of a process.
struct Usage {
    long ticks = 0;
    long voluntary = 0;
    long involuntary = 0;
};

Usage usage_of(int pid) {
    Usage usage;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) usage.ticks += std::stol(field);
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            usage.voluntary = std::stol(line.substr(24));
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            usage.involuntary = std::stol(line.substr(27));
    }
    return usage;
}

// The system calls of `pid` over `seconds`, or -1 when strace is missing or
// cannot attach.
long traced_calls(int pid, int seconds, const std::string& log) {
    const std::string pid_text = std::to_string(pid);
    std::vector<std::string> args = {"strace", "-qq", "-o", log, "-p", pid_text};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t strace = 0;
    if (posix_spawnp(&strace, "strace", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    kill(strace, SIGINT);
    waitpid(strace, nullptr, 0);
    std::ifstream in(log);
    long lines = 0;
    long calls = 0;
    // The wait in progress shows once, as resumed after the attach or as cut
    // off by the detach: it is not a call made while traced.
    for (std::string line; std::getline(in, line); ++lines)
        if (line.find("resuming interrupted") == std::string::npos &&
            line.find("<detached ...>") == std::string::npos)
            ++calls;
    return lines == 0 ? -1 : calls;
}

void measure_idle(const std::string& binary, const test::Transcript& t, int seconds) {
    // A menu with its marker, a few keys into the game.
    constexpr std::size_t kMenuKeys = 2;
    OnPty game({binary, "--seed", std::to_string(t.seed)}, t);
    game.wait_for(t.waits.at(0), "first frame");
    for (std::size_t i = 0; i < kMenuKeys; ++i) {
        game.type(t.keys.at(i).bytes);
        game.wait_for(t.waits.at(i + 1), "after key " + std::to_string(i + 1));
    }
    std::this_thread::sleep_for(200ms);  // let the last frame settle
    const Usage before = usage_of(game.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage after = usage_of(game.pid());
    std::printf(
        "idle for %d s at the first menu: %ld CPU ticks, %ld voluntary and %ld "
        "involuntary context switches\n",
        seconds, after.ticks - before.ticks, after.voluntary - before.voluntary,
        after.involuntary - before.involuntary);
    const std::string log = "/tmp/zolm-measure-strace-" + std::to_string(getpid());
    const long calls = traced_calls(game.pid(), seconds, log);
    std::remove(log.c_str());
    if (calls < 0)
        std::printf("  (strace missing or not allowed to attach: calls not counted)\n");
    else
        std::printf("  system calls under strace over another %d s: %ld\n", seconds, calls);
}

}  // namespace
}  // namespace zolm::bench

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: zolm_measure ZOLM TRANSCRIPT IDLE_SECONDS [NCURSES_REPLAY]\n");
        return 64;
    }
    try {
        // They run in a scratch directory.
        const std::string binary = std::filesystem::absolute(argv[1]);
        const std::string transcript = std::filesystem::absolute(argv[2]);
        const zolm::test::Transcript t = zolm::test::load_transcript(transcript);
        std::printf("%s through a pseudo-terminal, %zu keys, %d rounds\n",
                    std::filesystem::path(transcript).filename().c_str(), t.keys.size(),
                    zolm::bench::kRounds);
        const std::string peer = argc == 5 ? std::filesystem::absolute(argv[4]).string() : "";
        zolm::bench::play_rounds(binary, transcript, t, peer);
        const int idle = std::atoi(argv[3]);
        if (idle > 0) zolm::bench::measure_idle(binary, t, idle);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zolm_measure: %s\n", e.what());
        return 1;
    }
    return 0;
}
