// Every menu tells the backend what it shows: at each wait of every reference game,
// a menu is reported exactly when its marker waits under the cursor, with the entries
// as the screen shows them and the one under the marker marked.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

class MenuWaits : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuWaits, EachMenuWaitIsReportedAsTheScreenShowsIt) {
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + GetParam());
    std::vector<KeyEvent> script;
    for (const TranscriptKey& key : t.keys) script.push_back(key.event);
    const GameRun run = play(t.seed, std::stoi(t.debug_bytes.value()), script);
    ASSERT_EQ(run.menus.size(), run.waits.size());

    int menu_waits = 0;
    for (std::size_t i = 0; i < run.waits.size(); ++i) {
        const Screen& screen = run.waits[i];
        const std::optional<ShownMenu>& menu = run.menus[i];
        ASSERT_EQ(menu.has_value(), marker_row(screen) != 0)
            << "wait " << i + 1 << "\n" << screen_text(screen);
        if (!menu) continue;
        ++menu_waits;
        ASSERT_GE(menu->marked, 1) << "wait " << i + 1;
        EXPECT_EQ(menu->rows[static_cast<std::size_t>(menu->marked - 1)], screen.cursor_row);
        for (std::size_t e = 0; e < menu->entries.size(); ++e) {
            EXPECT_EQ(text_at(screen, menu->text_column, menu->rows[e],
                              static_cast<int>(menu->entries[e].size())),
                      menu->entries[e])
                << "wait " << i + 1 << ", entry " << e + 1;
        }
    }
    EXPECT_GT(menu_waits, 0);
}

INSTANTIATE_TEST_SUITE_P(Golden, MenuWaits, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

}  // namespace
}  // namespace zolm::test
