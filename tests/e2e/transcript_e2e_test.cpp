// The reference games played on the real binary in a real terminal: each key's
// bytes typed into the pane, every wait's screen (text, colours, cursor) read
// back from the terminal, then the exit status, the last screen and the
// terminal's modes as they were before.
#include <gtest/gtest.h>

#include "e2e/tmux_pane.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

class TranscriptInTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(TranscriptInTerminal, EveryWaitShowsOnTheTerminal) {
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + GetParam());
    ASSERT_TRUE(t.debug_bytes.has_value());
    TmuxPane pane("ulimit -c 0\nstty -g > before\n./zolm --seed " + std::to_string(t.seed) +
                      "\ns=$?\nstty -g > after\necho $s > status\nprintf DONE\n",
                  *t.debug_bytes);

    for (std::size_t i = 0; i < t.keys.size(); ++i) {
        ASSERT_EQ(pane.wait_for_screen(t.waits[i]), "")
            << "at wait " << i + 1 << " (key " << t.keys[i].name << ")";
        pane.send_bytes(t.keys[i].bytes);
    }

    EXPECT_EQ(pane.exit_status(), t.exit_status);
    ASSERT_TRUE(pane.shows("DONE"));
    int below = 1;  // the shell goes on under the last line of the picture
    for (int row = 1; row < kRows; ++row) {
        const std::string& text = t.final_screen.text[static_cast<std::size_t>(row - 1)];
        if (text.find_first_not_of(' ') != std::string::npos) below = row + 1;
    }
    ExpectedScreen picture = t.final_screen;
    picture.color[static_cast<std::size_t>(below - 1)] = std::string(kColumns, '?');
    bool cursor_visible = false;
    const Screen last = pane.capture(&cursor_visible);
    EXPECT_EQ(compare_screen(last, picture, false), "");
    EXPECT_TRUE(cursor_visible);
    EXPECT_EQ(last.at(1, below).ch, 'D');
    EXPECT_EQ(last.at(1, below).color, kDefaultColor);
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

INSTANTIATE_TEST_SUITE_P(Golden, TranscriptInTerminal,
                         ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

}  // namespace
}  // namespace zolm::test
