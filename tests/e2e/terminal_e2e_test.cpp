// The real binary in a real terminal: every way out leaves the terminal as it
// was; suspend, continue and resize bring the picture back; piped keys play
// the same game; waiting costs no CPU.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include "ansi/keyboard_modes.hpp"
#include "e2e/tmux_pane.hpp"
#include "support/game_harness.hpp"
#include "support/transcript.hpp"
#include "support/vt_screen.hpp"

namespace zolm::test {
namespace {

// The game's own picture after `typed` (seed 3, debug off), computed in-process.
Screen model_after(std::string_view typed) { return play(3, 0, keys(typed)).waits.back(); }

::testing::AssertionResult shows_screen(TmuxPane& pane, const Screen& model) {
    const std::string diff = pane.wait_for_screen(expected_from(model));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

// Colour question, introduction, then the first day's main menu, in cyan.
void reach_day_screen(TmuxPane& pane) {
    ASSERT_TRUE(shows_screen(pane, model_after("")));
    pane.send_bytes("c");
    ASSERT_TRUE(shows_screen(pane, model_after("c")));
    pane.send_bytes("x");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
}

// Two bytes typed at the shell, as hex in "typed"; the marker is split so that the
// command's own echo does not show it.
const std::string kTypedAtTheShell =
    "stty raw -echo; printf 'TY''PE?'; dd bs=1 count=2 2>/dev/null | od -An -tx1 > typed; "
    "stty sane";

const std::string kScript = "ulimit -c 0\nstty -g > before\n./zolm --seed 3\n"
                            "s=$?\nstty -g > after\necho $s > status\nprintf DONE\n" +
                            kTypedAtTheShell + "\n";

// Where the shell reads two bytes: Ctrl+Enter gives none unless the terminal was
// left reporting modified keys.
void expect_modified_keys_off(TmuxPane& pane) {
    ASSERT_TRUE(pane.shows("TYPE?"));
    pane.send_key("C-Enter");
    pane.send_bytes("xy");
    ASSERT_TRUE(TmuxPane::eventually([&] { return !pane.file("typed").empty(); }));
    EXPECT_EQ(pane.file("typed"), " 78 79\n") << "Ctrl+Enter still reported after the game";
}

// After the game: the modes as before, the colour reset, autowrap on, the
// cursor visible, modified keys no longer reported.
void expect_terminal_restored(TmuxPane& pane) {
    ASSERT_TRUE(pane.shows("DONE"));
    EXPECT_FALSE(pane.file("before").empty());
    EXPECT_EQ(pane.file("before"), pane.file("after"));
    // Both ways of asking are undone last (tmux knows only one of them).
    const std::string output = pane.file("output");
    EXPECT_NE(output.find(kModifiedKeysOn), std::string::npos);
    EXPECT_NE(output.rfind(kModifiedKeysOff), std::string::npos);
    EXPECT_LT(output.rfind(kModifiedKeysOn), output.rfind(kModifiedKeysOff));
    expect_modified_keys_off(pane);
    bool cursor_visible = false;
    const Screen screen = pane.capture(&cursor_visible);
    EXPECT_TRUE(cursor_visible);
    EXPECT_TRUE(pane.autowrap());
    for (int row = 1; row <= kRows; ++row) {
        if (row_text(screen, row).find("DONE") == std::string::npos) continue;
        const int column = static_cast<int>(row_text(screen, row).find("DONE")) + 1;
        EXPECT_EQ(screen.at(column, row).color, kDefaultColor) << "DONE in the default colour";
    }
}

struct ExitPath {
    const char* name;
    std::function<void(TmuxPane&, int pid)> act;
    int status;
    friend void PrintTo(const ExitPath& path, std::ostream* os) { *os << path.name; }
};

void kill_with(int sig, TmuxPane&, int pid) { kill(pid, sig); }

const ExitPath kExitPaths[] = {
    {"quit", [](TmuxPane& pane, int) { pane.send_bytes("wyxx"); }, 0},
    {"defeat",
     [](TmuxPane& pane, int) {
         pane.send_bytes("PxPPxxw");
         ASSERT_TRUE(pane.shows("Sorry... ZOLM died."));
         pane.send_bytes("xxx");
     },
     0},
    {"ctrl_c", [](TmuxPane& pane, int) { pane.send_bytes("\x03"); }, 255},
    {"sigint", std::bind_front(kill_with, SIGINT), 255},
    {"sigterm", std::bind_front(kill_with, SIGTERM), 128 + SIGTERM},
    {"sighup", std::bind_front(kill_with, SIGHUP), 128 + SIGHUP},
    {"sigquit", std::bind_front(kill_with, SIGQUIT), 128 + SIGQUIT},
    {"sigsegv", std::bind_front(kill_with, SIGSEGV), 128 + SIGSEGV},
    {"sigbus", std::bind_front(kill_with, SIGBUS), 128 + SIGBUS},
    {"sigfpe", std::bind_front(kill_with, SIGFPE), 128 + SIGFPE},
    {"sigabrt", std::bind_front(kill_with, SIGABRT), 128 + SIGABRT},
};

class ExitPathRestores : public ::testing::TestWithParam<ExitPath> {};

TEST_P(ExitPathRestores, TheTerminal) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    GetParam().act(pane, pane.game_pid());
    EXPECT_EQ(pane.exit_status(), GetParam().status);
    expect_terminal_restored(pane);
    if (GetParam().status == 255) {
        EXPECT_TRUE(pane.shows("^C"));
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, ExitPathRestores, ::testing::ValuesIn(kExitPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-Z and a SIGTSTP from outside, in a shell with job control: the shell
// gets its terminal back as it was, and fg brings the game back whole.
TEST(Terminal, SuspendAndResumeInAJobControlShell) {
    TmuxPane pane("PS1='$ ' exec sh -i");
    ASSERT_TRUE(pane.shows("$"));
    pane.send_bytes("stty -g > before\r./zolm --seed 3\r");
    reach_day_screen(pane);
    const int pid = pane.game_pid();

    pane.send_bytes("\x1a");
    ASSERT_TRUE(pane.shows("Stopped"));
    pane.send_bytes("stty -g > during\rfg\r");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));

    kill(pid, SIGTSTP);
    ASSERT_TRUE(pane.shows("Stopped"));
    pane.send_bytes("fg\r");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));

    pane.send_bytes("P");  // the game takes keys again
    ASSERT_TRUE(shows_screen(pane, model_after("cxP")));
    pane.send_bytes("PPPwyxx");
    ASSERT_TRUE(TmuxPane::eventually([&] { return !process_alive(pid); }));
    pane.send_bytes("s=$?; stty -g > after; echo $s > status\r");
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_FALSE(pane.file("before").empty());
    EXPECT_EQ(pane.file("during"), pane.file("before"));
    EXPECT_EQ(pane.file("after"), pane.file("before"));
}

TEST(Terminal, CtrlEnterConfirms) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    pane.send_key("C-Enter");
    ASSERT_TRUE(shows_screen(pane, model_after("cxx")));  // as x does: Program
    pane.send_bytes("wwyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    expect_terminal_restored(pane);
}

// The shell that gets the terminal back gets plain keys; the game, back again,
// gets Ctrl+Enter again.
TEST(Terminal, ModifiedKeysOffWhileSuspendedAndOnAgainAfter) {
    TmuxPane pane("PS1='$ ' exec sh -i");
    ASSERT_TRUE(pane.shows("$"));
    pane.send_bytes("./zolm --seed 3\r");
    reach_day_screen(pane);
    pane.send_bytes("\x1a");
    ASSERT_TRUE(pane.shows("Stopped"));
    pane.send_bytes(kTypedAtTheShell + "\r");
    expect_modified_keys_off(pane);
    pane.send_bytes("fg\r");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
    pane.send_key("C-Enter");
    EXPECT_TRUE(shows_screen(pane, model_after("cxx")));
}

TEST(Terminal, KeysTypedBeforeTheStartAreKept) {
    TmuxPane pane("while [ ! -e go ]; do sleep 0.01; done\n" + kScript);
    pane.send_bytes("cx");
    ASSERT_TRUE(pane.shows("cx"));  // echoed by the terminal: typed before the game runs
    pane.write_file("go", "");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
    pane.send_bytes("wyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    expect_terminal_restored(pane);
}

TEST(Terminal, ContinueAfterStopRedrawsEverything) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    const int pid = pane.game_pid();
    kill(pid, SIGSTOP);
    const int tty = open(pane.pane_tty().c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(tty, 0);
    const std::string junk = "\x1b[2J\x1b[5;5Hjunk over the picture";
    ASSERT_EQ(write(tty, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
    close(tty);
    ASSERT_TRUE(pane.shows("junk over"));
    kill(pid, SIGCONT);
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
    pane.send_bytes("wyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    expect_terminal_restored(pane);
}

TEST(Terminal, SmallWindowHoldsKeysUntilLargeEnough) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    const int pid = pane.game_pid();

    pane.resize(40, 10);
    ASSERT_TRUE(pane.shows("Please make the window at least 80x24."));
    pane.send_bytes("x");  // Program, once the window is large enough
    // A burst of sizes, some large enough; then enough but for row 25.
    for (auto [columns, rows] : {std::pair{1, 1}, {12, 3}, {200, 60}, {79, 25}, {80, 23}, {5, 30}})
        pane.resize(columns, rows);
    pane.resize(80, 24);
    const Screen work_menu = model_after("cxx");
    ExpectedScreen rows_1_to_24 = expected_from(work_menu);
    rows_1_to_24.color[kRows - 1] = std::string(kColumns, '?');
    ASSERT_EQ(pane.wait_for_screen(rows_1_to_24), "");
    pane.resize(80, 25);
    ASSERT_TRUE(shows_screen(pane, work_menu));

    pane.resize(7, 4);
    ASSERT_TRUE(pane.shows("Please"));
    pane.send_bytes("wwyxx");  // all it takes to quit, were the keys not held
    usleep(300'000);
    EXPECT_TRUE(process_alive(pid)) << "keys acted while the window was too small";
    pane.resize(80, 25);
    EXPECT_EQ(pane.exit_status(), 0);
    expect_terminal_restored(pane);
}

TEST(Terminal, CtrlCTypedInASmallWindowActsAtOnce) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    pane.resize(40, 10);
    ASSERT_TRUE(pane.shows("Please"));
    pane.send_bytes("x\x03");  // Program held, Ctrl-C not
    EXPECT_EQ(pane.exit_status(), 255);
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

TEST(Terminal, WaitingAtAMenuUsesNoCpu) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    const int pid = pane.game_pid();
    const long before = cpu_ticks(pid);
    usleep(2'000'000);
    EXPECT_LE(cpu_ticks(pid) - before, 2) << "CPU ticks (1/100 s) in two seconds of waiting";
    EXPECT_TRUE(process_alive(pid));
}

TEST(Terminal, HangUpEndsTheGame) {
    TmuxPane pane(kScript);
    reach_day_screen(pane);
    const int pid = pane.game_pid();
    pane.kill_pane();
    EXPECT_TRUE(TmuxPane::eventually([&] { return !process_alive(pid); }, 5s));
}

class PipedKeys : public ::testing::Test {
protected:
    const Transcript game = load_transcript(std::string(ZOLM_TEST_DATA) + "/first-screens.txt");
    std::string key_bytes() const {
        std::string bytes;
        for (const TranscriptKey& key : game.keys) bytes += key.bytes;
        return bytes;
    }
};

TEST_F(PipedKeys, PlayTheSameGameOnTheTerminal) {
    TmuxPane pane("stty -g > before\n./zolm --seed 3 < keys\n"
                  "s=$?\nstty -g > after\necho $s > status\n",
                  *game.debug_bytes, {{"keys", key_bytes()}});
    EXPECT_EQ(pane.exit_status(), game.exit_status);
    EXPECT_EQ(pane.wait_for_screen(game.final_screen, false), "");
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

TEST_F(PipedKeys, PlayTheSameGameIntoAFile) {
    TmuxPane pane("./zolm --seed 3 < keys > out\necho $? > status\n", *game.debug_bytes,
                  {{"keys", key_bytes()}});
    EXPECT_EQ(pane.exit_status(), game.exit_status);
    VtScreen terminal;
    terminal.feed(pane.file("out"));
    EXPECT_EQ(terminal.errors(), "");
    EXPECT_EQ(compare_screen(terminal.screen(), game.final_screen, false), "");
}

// From a pipe, Ctrl-Z is a key like any other: here the one that ends the
// introduction.
TEST_F(PipedKeys, CtrlZIsAKey) {
    const std::string typed = "c\x1awyxx";
    const GameRun model = play(3, 0, keys(typed));
    ASSERT_EQ(model.end.status, 0);
    TmuxPane pane("./zolm --seed 3 < keys\necho $? > status\n", "0\n", {{"keys", typed}});
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_EQ(pane.wait_for_screen(expected_from(model.final_screen), false), "");
}

// A window too small holds piped keys; they play once it is large enough, and
// only then does their end count.
TEST_F(PipedKeys, HeldInASmallWindowThenPlayedBeforeTheirEnd) {
    TmuxPane pane("while [ ! -e go ]; do sleep 0.01; done\n./zolm --seed 3 < keys\n"
                  "echo $? > status\n",
                  *game.debug_bytes, {{"keys", key_bytes()}});
    pane.resize(60, 20);
    pane.write_file("go", "");
    ASSERT_TRUE(pane.shows("Please make the window at least 80x24."));
    const int pid = pane.game_pid();
    usleep(300'000);
    EXPECT_TRUE(process_alive(pid)) << "the end of the keys came before them";
    pane.resize(80, 25);
    EXPECT_EQ(pane.exit_status(), game.exit_status);
    EXPECT_EQ(pane.wait_for_screen(game.final_screen, false), "");
}

TEST_F(PipedKeys, EndOfInputIsCtrlC) {
    TmuxPane pane("./zolm --seed 3 < keys\necho $? > status\n", *game.debug_bytes, {{"keys", "c"}});
    EXPECT_EQ(pane.exit_status(), 255);
    ASSERT_TRUE(pane.shows("^C"));
    EXPECT_EQ(row_text(pane.capture(), 1).substr(0, 10), "This game ");
}

}  // namespace
}  // namespace zolm::test
