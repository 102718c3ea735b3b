// Seeking: the screen at any key of a record is the game played again to that key,
// with nothing drawn between, and a seek leaves nothing behind for the next game.
#include <gtest/gtest.h>

#include "app/seek.hpp"
#include "support/game_harness.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

class SeekReference : public ::testing::TestWithParam<const char*> {};

// Forward over every key, then back from the end: each wait's screen of the transcript.
TEST_P(SeekReference, EveryKeyForwardAndBack) {
    const Transcript t = reference(GetParam());
    const Record record = record_of(t);
    ASSERT_EQ(record.keys.size(), t.waits.size()) << "a wait before each key";
    for (std::size_t n = 0; n < t.waits.size(); ++n) {
        const Seek at = seek(record, n);
        ASSERT_EQ(at.keys, n);
        ASSERT_FALSE(at.ended) << "at key " << n;
        ASSERT_EQ(compare_screen(at.screen, t.waits[n]), "") << "at key " << n;
    }
    for (std::size_t n = t.waits.size(); n-- > 0;)
        ASSERT_EQ(compare_screen(seek(record, n).screen, t.waits[n]), "") << "back at key " << n;
    // The last key ends each of these games: the end and its last screen.
    const Seek end = seek(record, record.keys.size() + 5);
    EXPECT_EQ(end.keys, record.keys.size());
    ASSERT_TRUE(end.ended.has_value());
    EXPECT_EQ(end.ended->status, t.exit_status);
    EXPECT_EQ(compare_screen(end.screen, t.final_screen, false), "");
}

INSTANTIATE_TEST_SUITE_P(Golden, SeekReference, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

TEST(Seek, LeavesNothingForTheNextGame) {
    const Record victory = record_of(reference("victory.txt"));
    const std::vector<KeyEvent> quit = keys("gxwyxx");
    const GameRun alone = play(7, 0, quit);
    seek(victory, 300);  // stopped in the middle of a day
    // No backend is left attached: a key asked for now ends the program.
    EXPECT_THROW(console().read_key(), ProgramEnd);
    const GameRun after = play(7, 0, quit);
    EXPECT_TRUE(after.waits == alone.waits);
    EXPECT_EQ(after.final_screen, alone.final_screen);
    EXPECT_EQ(after.end.status, alone.end.status);
    // And the seek itself does not depend on what ran before it.
    EXPECT_EQ(seek(victory, 300).screen, seek(victory, 300).screen);
    EXPECT_EQ(compare_screen(seek(victory, 300).screen, reference("victory.txt").waits[300]), "");
}

}  // namespace
}  // namespace zolm::test
