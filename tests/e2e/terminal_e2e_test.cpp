// The real binary in a real terminal: every way out leaves the terminal as it
// was; suspend, continue and resize bring the picture back; piped keys play
// the same game; waiting costs no CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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
// command's own echo does not show it. "sane" says the shell's terminal is back in its
// line mode: what is typed before then is read raw, and a CR does not end a line.
const std::string kTypedAtTheShell =
    "stty raw -echo; printf 'TY''PE?'; dd bs=1 count=2 2>/dev/null | od -An -tx1 > typed; "
    "stty sane; echo > sane";

const std::string kScript = "ulimit -c 0\nstty -g > before\n./zolm --seed 3\n"
                            "s=$?\nstty -g > after\necho $s > status\nprintf DONE\n" +
                            kTypedAtTheShell + "\n";

// The keyboard modes that bytes written to a terminal leave it in, read as a terminal
// reads them (spelled out here, not taken from the game): the keyboard protocol's stack
// of modes (CSI > flags u pushes one, CSI < n u pops n) and xterm's modified keys
// (CSI > 4 ; level m sets them, CSI > 4 m resets them).
struct KeyboardModes {
    int pushes = 0;
    int sets = 0;
    int on_stack = 0;       // pushed and not popped
    bool modified = false;  // xterm's modified keys set
    std::string faults;     // pops of nothing, a set over a set, a reset of nothing
};

KeyboardModes keyboard_modes(const std::string& bytes) {
    KeyboardModes modes;
    for (std::size_t i = bytes.find("\x1b["); i != std::string::npos;
         i = bytes.find("\x1b[", i + 1)) {
        std::size_t j = i + 2;
        if (j >= bytes.size() || (bytes[j] != '>' && bytes[j] != '<')) continue;
        const char marker = bytes[j++];
        std::vector<int> numbers;
        bool in_number = false;
        for (; j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) ||
                                    bytes[j] == ';');
             ++j) {
            if (bytes[j] == ';') {
                if (!in_number) numbers.push_back(0);
                in_number = false;
                continue;
            }
            if (!in_number) numbers.push_back(0);
            in_number = true;
            numbers.back() = numbers.back() * 10 + (bytes[j] - '0');
        }
        if (j >= bytes.size()) break;
        const int first = numbers.empty() ? 0 : numbers[0];
        if (bytes[j] == 'u' && marker == '>') {
            ++modes.pushes;
            ++modes.on_stack;
        } else if (bytes[j] == 'u' && marker == '<') {
            const int count = first == 0 ? 1 : first;
            if (count > modes.on_stack) modes.faults += "a pop of more than was pushed; ";
            modes.on_stack = std::max(0, modes.on_stack - count);
        } else if (bytes[j] == 'm' && marker == '>' && first == 4) {
            const bool set = numbers.size() > 1 && numbers[1] > 0;
            if (set && modes.modified) modes.faults += "modified keys set twice; ";
            if (!set && !modes.modified) modes.faults += "modified keys reset while not set; ";
            modes.modified = set;
            modes.sets += set ? 1 : 0;
        }
    }
    return modes;
}

// The game asked for both kinds of modified keys, and the bytes so far leave the
// terminal with none of them: every push popped, every set reset, nothing twice.
::testing::AssertionResult modes_undone(const std::string& output) {
    const KeyboardModes modes = keyboard_modes(output);
    if (modes.pushes > 0 && modes.sets > 0 && modes.on_stack == 0 && !modes.modified &&
        modes.faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << modes.pushes << " pushes, " << modes.on_stack << " left on the stack; "
           << modes.sets << " sets, modified keys " << (modes.modified ? "on" : "off") << "; "
           << modes.faults;
}

// As the game runs: one push of its own on the stack, its modified keys set.
::testing::AssertionResult modes_asked(const std::string& output) {
    const KeyboardModes modes = keyboard_modes(output);
    if (modes.on_stack == 1 && modes.modified && modes.faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << modes.on_stack << " on the stack, modified keys " << (modes.modified ? "on" : "off")
           << "; " << modes.faults;
}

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
    // Both ways of asking are undone (tmux knows only one of them: counted in the bytes).
    ASSERT_TRUE(TmuxPane::eventually(
        [&] { return pane.file("output").find("DONE") != std::string::npos; }));
    EXPECT_TRUE(modes_undone(pane.file("output")));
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

// The shell's terminal after the game stopped: line wrap on, the cursor shown, the
// game's last picture kept and the shell's "Stopped" line below it, on a line of its own
// and in the default colour, and no keyboard mode of the game's left asked for.
void expect_terminal_handed_back(TmuxPane& pane, const Screen& picture) {
    ASSERT_TRUE(pane.shows("Stopped"));
    EXPECT_TRUE(pane.autowrap());
    bool cursor_visible = false;
    const Screen screen = pane.capture(&cursor_visible);
    EXPECT_TRUE(cursor_visible);
    int stopped_row = 0;
    int picture_rows = 0;
    for (int row = 1; row <= kRows; ++row) {
        if (row_text(screen, row).find("Stopped") != std::string::npos) stopped_row = row;
        if (!row_text(picture, row).empty()) picture_rows = row;
    }
    ASSERT_GT(stopped_row, picture_rows) << screen_text(screen);
    for (int row = 1; row <= picture_rows; ++row)
        EXPECT_EQ(row_text(screen, row), row_text(picture, row)) << "row " << row;
    const std::string line = row_text(screen, stopped_row);
    EXPECT_EQ(line.rfind("[1]", 0), 0U) << "the job line does not begin its row: " << line;
    EXPECT_NE(line.find("./zolm --seed 3"), std::string::npos) << line;
    for (int column = 1; column <= static_cast<int>(line.size()); ++column)
        EXPECT_EQ(screen.at(column, stopped_row).color, kDefaultColor) << "column " << column;
    EXPECT_TRUE(TmuxPane::eventually([&] { return modes_undone(pane.file("output")); }))
        << modes_undone(pane.file("output")).message();
}

// Ctrl-Z and a SIGTSTP from outside, in a shell with job control: the shell gets its
// terminal back as it was, a setting the shell changes meanwhile is kept from then on,
// and fg brings the game back whole.
TEST(Terminal, SuspendAndResumeInAJobControlShell) {
    TmuxPane pane("PS1='$ ' exec sh -i");
    ASSERT_TRUE(pane.shows("$"));
    pane.send_bytes("stty -g > before\r./zolm --seed 3\r");
    reach_day_screen(pane);
    const int pid = pane.game_pid();

    pane.send_bytes("\x1a");
    expect_terminal_handed_back(pane, model_after("cx"));
    pane.send_bytes("stty intr ^X; stty -g > during\rfg\r");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
    EXPECT_TRUE(TmuxPane::eventually([&] { return modes_asked(pane.file("output")); }))
        << modes_asked(pane.file("output")).message();

    kill(pid, SIGTSTP);
    expect_terminal_handed_back(pane, model_after("cx"));
    pane.send_bytes("stty -g > again\rfg\r");
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));

    pane.send_bytes("P");  // the game takes keys again
    ASSERT_TRUE(shows_screen(pane, model_after("cxP")));
    pane.send_bytes("PPPwyxx");
    ASSERT_TRUE(TmuxPane::eventually([&] { return !process_alive(pid); }));
    pane.send_bytes("s=$?; stty -g > after; echo $s > status\r");
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_FALSE(pane.file("before").empty());
    EXPECT_NE(pane.file("during"), pane.file("before"));
    EXPECT_EQ(pane.file("again"), pane.file("during"));
    EXPECT_EQ(pane.file("after"), pane.file("during")) << "the shell's stty intr ^X was lost";
    EXPECT_TRUE(modes_undone(pane.file("output")));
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
    ASSERT_TRUE(TmuxPane::eventually([&] { return !pane.file("sane").empty(); }));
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

// Keys from the terminal, the screens into a pipe whose reader goes: the game ends at
// its next screen as a hang-up ends it, by its signal, with the terminal's modes given
// back and the keys so far in the record, drawn or in lines.
TEST(Terminal, AClosedOutputEndsTheGame) {
    for (const char* mode : {"", " --lines"}) {
        TmuxPane pane(std::string("stty -g > before\n(./zolm --seed 3 --record r.rec") + mode +
                      "; echo $? > status) | (head -c 10 > /dev/null; echo gone > head)\n"
                      "stty -g > after\n");
        ASSERT_TRUE(TmuxPane::eventually([&] { return pane.file("head") == "gone\n"; }));
        pane.send_bytes("cx");
        EXPECT_EQ(pane.exit_status(), 128 + SIGPIPE) << mode;
        ASSERT_TRUE(TmuxPane::eventually([&] { return !pane.file("after").empty(); }));
        EXPECT_EQ(pane.file("before"), pane.file("after")) << mode;
        EXPECT_EQ(pane.file("r.rec"), "zolm-record 1\nseed 3\ndebug 0\nkey 99\n") << mode;
    }
}

// With standard error closed, what the game says there (here that the screens go to a
// file) never lands in the record file.
TEST(Terminal, AClosedStandardErrorLeavesTheRecordAlone) {
    TmuxPane pane("./zolm --seed 3 --record r.rec > screens 2>&-\necho $? > status\n");
    ASSERT_TRUE(TmuxPane::eventually([&] { return !pane.file("screens").empty(); }));
    pane.send_bytes("cxwyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_EQ(pane.file("r.rec"), "zolm-record 1\nseed 3\ndebug 0\nkey 99\nkey 120\nkey 119\n"
                                  "key 121\nkey 120\nkey 120\n");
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
