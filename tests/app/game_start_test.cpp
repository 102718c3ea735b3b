// What the program says before a game, on standard error, and when: a dumb terminal
// refused first of all, the "debug" file's errors explained, the screens going to a
// file noted last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <time.h>
#include <unistd.h>

#include "app/debug_file.hpp"
#include "app/game_start.hpp"

namespace zolm::test {
namespace {

TEST(Streams, ADumbTerminalIsRefusedAndScreensToAFileAreNoted) {
    struct Case {
        bool out_terminal, in_terminal;
        const char* term;
        bool refused, noted;
        bool lines = false;  // --lines: plain text, which any terminal shows
    };
    const Case cases[] = {
        {true, true, "dumb", true, false},
        {true, false, "dumb", true, false},  // piped keys, but the screen would be lost
        {true, true, "xterm", false, false},
        {true, true, "dumber", false, false},
        {true, true, "", false, false},
        {true, true, nullptr, false, false},
        {false, true, "dumb", false, true},  // output to a file is never refused
        {false, true, "xterm", false, true},
        {false, false, "dumb", false, false},  // piped in and out: a script, not a person
        {false, false, nullptr, false, false},
        {true, true, "dumb", false, false, true},
        {true, false, "dumb", false, false, true},
        {false, true, "dumb", false, false, true},
        {false, true, "xterm", false, false, true},
    };
    for (const Case& c : cases) {
        const Streams streams{c.out_terminal, c.in_terminal, c.term, c.lines};
        const std::string shown = std::string(c.out_terminal ? "out tty" : "out file") +
                                  (c.in_terminal ? ", in tty" : ", in pipe") + ", TERM=" +
                                  (c.term ? c.term : "(unset)") + (c.lines ? ", lines" : "");
        std::ostringstream err;
        const std::optional<int> refused = refuse_dumb_terminal(streams, err);
        EXPECT_EQ(refused.has_value(), c.refused) << shown;
        if (c.refused) {
            EXPECT_EQ(*refused, 64) << shown;
            EXPECT_EQ(err.str(), "zolm: a dumb terminal (TERM=dumb) cannot show the game's "
                                 "screen; play it in another terminal, or as plain lines "
                                 "with --lines\n")
                << shown;
        } else {
            EXPECT_EQ(err.str(), "") << shown;
        }
        err.str("");
        note_screens_to_file(streams, err);
        EXPECT_EQ(err.str(), c.noted ? "zolm: standard output is not a terminal, so the "
                                       "screens go to it as escape sequences; the keys come "
                                       "from the keyboard\n"
                                     : "")
            << shown;
    }
}

// The "debug" file's error line stays the game's whole screen; a line on standard error
// after it says, for a person, what is wrong and where.
TEST(DebugFileErrors, TheScreenStaysAndStandardErrorSaysWhatToDo) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zolm-start-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const std::string here = fs::current_path().string();
    struct Case {
        std::function<void()> make;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {[] {}, 2, "Runtime error 002 at 0001:0010.\n",
         "zolm: no \"debug\" file in the current folder (" + here +
             "); create one with: echo 0 > debug\n"},
        {[] { std::ofstream("debug") << "yes\n"; }, 106, "Runtime error 106 at 0001:0030.\n",
         "zolm: the \"debug\" file in the current folder (" + here +
             ") does not begin with a number; 0 plays normally, 1 shows the hidden counts\n"},
        {[] { fs::create_directory("debug"); }, 21, "Runtime error 021 at 0001:0020.\n",
         "zolm: cannot read the \"debug\" file in the current folder (" + here +
             "): Is a directory\n"},
        {[] { fs::create_symlink("debug", "debug"); }, 40, "Runtime error 040 at 0001:0010.\n",
         "zolm: cannot read the \"debug\" file in the current folder (" + here +
             "): Too many levels of symbolic links\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all("debug");
        c.make();
        std::ostringstream out, err;
        const auto prepared = prepare_game(CommandLine{}, "debug", 0, out, err);
        ASSERT_TRUE(std::holds_alternative<int>(prepared)) << c.out;
        EXPECT_EQ(std::get<int>(prepared), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
    fs::current_path(before);
    fs::remove_all(dir);

    // A file looked for elsewhere is named by its folder, and so is the way to make it.
    EXPECT_EQ(debug_file_advice({2, 0, "0001:0010", "", true}, "/srv/game/debug", "/home"),
              "zolm: no \"debug\" file in '/srv/game'; create one with: echo 0 > /srv/game/debug");
    EXPECT_EQ(debug_file_advice({2, 0, "0001:0010", "", true}, "debug", ""),
              "zolm: no \"debug\" file in the current folder; create one with: echo 0 > debug");
    // A folder's name reaches the terminal spelled out, whole however long, its letters kept.
    const std::string deep = "/home/Zoë/" + std::string(60, 'd');
    EXPECT_EQ(debug_file_advice({106, 0, "0001:0030", "", false}, "debug", deep + "/\x1b]0;x\a"),
              "zolm: the \"debug\" file in the current folder (" + deep +
                  "/\\x1b]0;x\\x07) does not begin with a number; 0 plays normally, 1 shows "
                  "the hidden counts");
}

// The same game for everyone on the same day, wherever they are: the date in UTC.
TEST(GameOfTheDay, TheSeedIsTheDateInUtc) {
    const std::pair<std::time_t, std::uint64_t> cases[] = {
        {0, 19700101},
        {946684799, 19991231},
        {1709208000, 20240229},
        {1797638400, 20261219},  // 2026-12-19 00:00:00
        {1797724799, 20261219},  // 23:59:59
        {1797724800, 20261220},
    };
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    // POSIX zones, which need no time zone files: UTC+14 and UTC-10.
    for (const char* tz : {"UTC0", "EAST-14", "WEST10"}) {
        ::setenv("TZ", tz, 1);
        ::tzset();
        for (const auto& [now, seed] : cases) EXPECT_EQ(daily_seed(now), seed) << tz << " " << now;
    }
    if (zone) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();

    // --daily plays it, from the "debug" file as any new game does.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolm-daily-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "debug") << "1\n";
    CommandLine command;
    command.daily = true;
    std::ostringstream out, err;
    const std::uint64_t before = daily_seed(std::time(nullptr));
    auto prepared = prepare_game(command, (dir / "debug").c_str(), 12345, out, err);
    const std::uint64_t after = daily_seed(std::time(nullptr));
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err.str();
    const GameStart& start = std::get<GameStart>(prepared);
    EXPECT_TRUE(start.seed == before || start.seed == after) << start.seed;
    EXPECT_EQ(start.debug_value, 1);
    fs::remove_all(dir);
}

// Without --seed, the nanoseconds of the real-time clock: two games started a
// millisecond apart are two different games.
TEST(ClockSeed, GamesStartedAMillisecondApartGetDifferentSeeds) {
    const auto clock_ns = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
               static_cast<std::uint64_t>(now.tv_nsec);
    };
    const std::uint64_t before = clock_ns();
    const std::uint64_t first = seed_from_clock();
    usleep(1000);
    const std::uint64_t second = seed_from_clock();
    const std::uint64_t after = clock_ns();
    EXPECT_NE(first, second);
    EXPECT_LE(before, first);
    EXPECT_LT(first, second);
    EXPECT_LE(second, after);
}

}  // namespace
}  // namespace zolm::test
