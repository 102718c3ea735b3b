// Replays the reference transcripts in-process by their key codes: every wait's
// screen, colours and cursor, the exit status and the last screen must match.
#include <gtest/gtest.h>

#include "app/debug_file.hpp"
#include "support/game_harness.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

// One parameterised test runs once for each transcript file: the file supplies the seed, the debug
// value and the keys, the game is played through with them, and only then are the captured screens
// compared with the stored ones.
class TranscriptReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(TranscriptReplay, EveryWaitMatches) {
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + GetParam());
    ASSERT_FALSE(t.keys.empty());
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(t.debug_bytes.has_value()) << "the game needs its debug file";
    const DebugFileResult debug = parse_debug_file(*t.debug_bytes);
    ASSERT_EQ(debug.error, 0);

    std::vector<KeyEvent> script;
    for (const TranscriptKey& key : t.keys) script.push_back(key.event);
    const GameRun run = play(t.seed, debug.value, script);

    // The loop indexes both lists by the transcript's count, so a run that ended early would be
    // read past its end.
    ASSERT_EQ(run.waits.size(), t.waits.size()) << "number of waits for a key";
    for (std::size_t i = 0; i < t.waits.size(); ++i) {
        const std::string diff = compare_screen(run.waits[i], t.waits[i]);
        // Stops at the first differing screen; index 0 is reported as wait 1.
        ASSERT_EQ(diff, "") << "at wait " << i + 1 << " (key " << t.keys[i].name << ")\n"
                            << screen_text(run.waits[i]);
    }
    EXPECT_EQ(run.end.status, t.exit_status);
    EXPECT_EQ(compare_screen(run.final_screen, t.final_screen, false), "");
}

INSTANTIATE_TEST_SUITE_P(Golden, TranscriptReplay,
                         ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

}  // namespace
}  // namespace zolm::test
