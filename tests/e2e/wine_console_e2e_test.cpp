// The Windows edition in wine's console, in a real terminal (tmux): wine's console
// does not read escape sequences, so the game draws into its cells, and wine shows
// them on the terminal. A whole reference game, each wait's screen read back from
// the terminal, then its exit status and last screen; and Ctrl-C.
// The Windows edition's tests run it, with ZOLM_WINDOWS_EXE naming the exe (and
// WINEPREFIX its prefix); without it there is nothing to test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/tmux_pane.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

// A console has no "default colour": the game's default is the console's own
// foreground, light gray, which wine writes as the terminal's default.
ExpectedScreen as_a_console_shows(ExpectedScreen screen) {
    for (std::string& row : screen.color)
        for (char& color : row)
            if (color == '7') color = '-';
    return screen;
}

// The script around the game. Wine leaves Ctrl-C to the terminal, which signals the
// whole foreground group (wine makes it the console's Ctrl-C event): the script
// outlives it.
std::string script(const char* exe, std::uint64_t seed) {
    return "trap : INT\nstty -g > before\nwine '" + std::string(exe) + "' --seed " +
           std::to_string(seed) + "\ns=$?\nstty -g > after\necho $s > status\nprintf DONE\n";
}

const char* windows_exe() { return std::getenv("ZOLM_WINDOWS_EXE"); }

TEST(WineConsole, TheCellsShowAWholeGame) {
    if (windows_exe() == nullptr) GTEST_SKIP() << "ZOLM_WINDOWS_EXE names no Windows edition";
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/victory.txt");
    ASSERT_TRUE(t.debug_bytes.has_value());
    TmuxPane pane(script(windows_exe(), t.seed), *t.debug_bytes);
    for (std::size_t i = 0; i < t.keys.size(); ++i) {
        ASSERT_EQ(pane.wait_for_screen(as_a_console_shows(t.waits[i])), "")
            << "at wait " << i + 1 << " (key " << t.keys[i].name << ")";
        pane.send_bytes(t.keys[i].bytes);
    }
    EXPECT_EQ(pane.exit_status(), t.exit_status);
    ASSERT_TRUE(pane.shows("DONE"));
    int below = 1;  // the shell goes on under the last line of the picture
    for (int row = 1; row < kRows; ++row)
        if (t.final_screen.text[static_cast<std::size_t>(row - 1)].find_first_not_of(' ') !=
            std::string::npos)
            below = row + 1;
    ExpectedScreen picture = as_a_console_shows(t.final_screen);
    picture.color[static_cast<std::size_t>(below - 1)] = std::string(kColumns, '?');
    const Screen last = pane.capture();
    EXPECT_EQ(compare_screen(last, picture, false), "");
    EXPECT_EQ(last.at(1, below).ch, 'D');
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

TEST(WineConsole, CtrlCEndsTheGame) {
    if (windows_exe() == nullptr) GTEST_SKIP() << "ZOLM_WINDOWS_EXE names no Windows edition";
    TmuxPane pane(script(windows_exe(), 7));
    ASSERT_TRUE(pane.shows("Textcolor?"));
    pane.send_bytes("\x03");
    EXPECT_EQ(pane.exit_status(), 255);
    ASSERT_TRUE(pane.shows("DONE"));
    // The game's "^C" on the line below the question. (The terminal may echo one of its
    // own anywhere on the screen, as wine leaves its echo on.)
    const Screen shown = pane.capture();
    EXPECT_EQ(shown.at(1, 2).ch, '^') << pane.text();
    EXPECT_EQ(shown.at(2, 2).ch, 'C') << pane.text();
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

}  // namespace
}  // namespace zolm::test
