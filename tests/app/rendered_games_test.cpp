// The renderer on whole games: every screen of the reference games comes back
// through the strict test terminal, and the menu marker's move costs a few bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/renderer.hpp"
#include "app/debug_file.hpp"
#include "support/game_harness.hpp"
#include "support/render_check.hpp"
#include "support/transcript.hpp"
#include "support/vt_screen.hpp"

namespace zolm::test {
namespace {

TEST(Renderer, TranscriptScreensComeBack) {
    for (const char* file : {"first-screens.txt", "menu-keys.txt", "tour.txt", "victory.txt"}) {
        const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + file);
        std::vector<KeyEvent> script;
        for (const TranscriptKey& key : t.keys) script.push_back(key.event);
        GameRun run = play(t.seed, parse_debug_file(*t.debug_bytes).value, script);
        run.waits.push_back(run.final_screen);
        SCOPED_TRACE(file);
        EXPECT_EQ(replay_through_terminal(run.waits), "");
    }
}

TEST(Renderer, MovingTheMenuMarkerWritesTwoCellsAndACursorMove) {
    // Colour question, introduction, then Down and Up on the first day's main menu.
    const GameRun run = play(3, 0,
                             {KeyEvent::key('g'), KeyEvent::key('x'), KeyEvent::extended(80),
                              KeyEvent::extended(72)});
    ASSERT_EQ(run.waits.size(), 5u);
    Renderer renderer;
    VtScreen terminal;
    terminal.feed(renderer.flush(run.waits[2]));
    for (std::size_t i : {3u, 4u}) {
        const std::string bytes = renderer.flush(run.waits[i]);
        terminal.feed(bytes);
        EXPECT_EQ(compare_shown(terminal, run.waits[i]), "") << "wait " << i;
        EXPECT_EQ(printable_count(bytes), 2) << bytes;
        // The cursor stands on the old marker, two rows from the new one.
        EXPECT_LE(bytes.size(), 8u) << bytes;
    }
}

}  // namespace
}  // namespace zolm::test
