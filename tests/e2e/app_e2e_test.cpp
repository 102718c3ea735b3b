// The program around the game in a real terminal: a dumb terminal refused before
// anything else, screens sent to a file noted, and a record watched, skipped and
// played on from the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_pane.hpp"
#include "support/game_harness.hpp"

namespace zolm::test {
namespace {

::testing::AssertionResult shows_screen(TmuxPane& pane, const Screen& model) {
    const std::string diff = pane.wait_for_screen(expected_from(model));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

// The game's own picture after `typed` (seed 3, debug off), computed in-process.
Screen model_after(const std::string& typed) { return play(3, 0, keys(typed)).waits.back(); }

TEST(ProgramE2e, ADumbTerminalIsRefusedBeforeTheDebugFileIsLookedFor) {
    TmuxPane pane("rm debug\nTERM=dumb ./zolm --seed 3\necho $? > status\n");
    EXPECT_EQ(pane.exit_status(), 64);
    const std::string text = pane.text();
    EXPECT_NE(text.find("zolm: a dumb terminal (TERM=dumb) cannot show the game's screen"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Runtime error"), std::string::npos) << text;
}

TEST(ProgramE2e, ScreensToAFileWithKeysFromTheKeyboardAreNoted) {
    // Output to a file is never refused, whatever TERM says.
    TmuxPane pane("TERM=dumb ./zolm --seed 3 > screens\necho $? > status\n");
    ASSERT_TRUE(pane.shows("zolm: standard output is not a terminal, so the screens go to it"));
    pane.send_bytes("cxwyxx");
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_NE(pane.file("screens").find("\x1b["), std::string::npos);
}

TEST(ProgramE2e, ARecordIsWatchedSkippedAndPlayedOn) {
    // 200 marker moves on the first day, almost a minute at 4 keys a second, and x:
    // the work menu, shown only at the end.
    std::string moves;
    for (int i = 0; i < 100; ++i) moves += "28";
    const std::string recorded = "cx" + moves + "x";
    std::string record = "zolm-record 1\nseed 3\ndebug 0\n";
    for (char key : recorded) record += "key " + std::to_string(int{key}) + "\n";
    const std::string keyboard = "wwyxx";  // back to the day, quit, summary, credits
    ASSERT_EQ(play(3, 0, keys(recorded + keyboard)).end.status, 0);
    TmuxPane pane("./zolm --watch moves.rec\necho $? > status\n", "0\n", {{"moves.rec", record}});

    // It plays by itself: the colour question, then without a key the introduction and
    // the first day.
    ASSERT_TRUE(shows_screen(pane, model_after("")));
    ASSERT_TRUE(shows_screen(pane, model_after("cx")));
    // A w typed meanwhile is not played (it would ask whether to quit); Enter shows the
    // rest of the record at once.
    pane.send_bytes("w");
    pane.send_bytes("\r");
    ASSERT_TRUE(shows_screen(pane, model_after(recorded)));
    // Then the keyboard plays on.
    pane.send_bytes(keyboard);
    EXPECT_EQ(pane.exit_status(), 0);
}

}  // namespace
}  // namespace zolm::test
