// The reference games as a screen reader hears them, with the status panel placed as
// the game places it: the line mode's frames and its whole screen, and the page's
// announcements and reading keys. No line holds a figure of the panel together with a
// menu entry or a message.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/debug_file.hpp"
#include "days/game_flow.hpp"
#include "game/panels.hpp"
#include "lines/line_writer.hpp"
#include "lines/reading.hpp"
#include "support/scripted_backend.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

// Hears each wait as both writers do, and keeps every line they say.
class Listener : public ScriptedBackend {
public:
    using ScriptedBackend::ScriptedBackend;

    void menu_shown(const MenuWait& wait) override {
        ScriptedBackend::menu_shown(wait);
        lines_.menu_shown(wait);
        menu_ = view_of(wait);
    }
    KeyEvent wait_key(const Screen& screen) override {
        hear(screen);
        return ScriptedBackend::wait_key(screen);
    }
    void hear(const Screen& screen) {
        std::istringstream frames(lines_.frame(screen) + lines_.whole());
        for (std::string line; std::getline(frames, line);) said.push_back(line);
        const Reading reading = announcer_.reading(screen, menu_ ? &*menu_ : nullptr);
        for (const auto* part : {&reading.announcement, &reading.screen, &reading.panel})
            said.insert(said.end(), part->begin(), part->end());
        menu_.reset();
    }

    std::vector<std::string> said;

private:
    LineWriter lines_{status_panel_place};
    Announcer announcer_{status_panel_place};
    std::optional<MenuView> menu_;
};

// The start of each line the panel and the counts under it write.
const std::regex kPanelText(
    R"(Fan loyalty: |\d+ hours \d+ minutes left|Current (game rating|ZOLM version|date): )"
    R"(|Bugs: REL:|\d+\\\d+ (found|false)\.|\d+ (minor|major|global) (RFE's|bugs) are known\.)");

TEST(SpokenGames, NoLineMixesThePanelWithAMenuEntryOrAMessage) {
    for (const char* file : kTranscriptFiles) {
        SCOPED_TRACE(file);
        const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + file);
        std::vector<KeyEvent> script;
        for (const TranscriptKey& key : t.keys) script.push_back(key.event);
        Listener listener(script);
        play_game(listener, t.seed, parse_debug_file(*t.debug_bytes).value);
        listener.hear(listener.last_screen());

        int panel_lines = 0;
        for (const std::string& line : listener.said) {
            const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
            std::smatch found;
            if (!std::regex_search(text, found, kPanelText)) continue;
            EXPECT_EQ(found.position(), 0) << "a panel's line with more before it: " << line;
            ++panel_lines;
        }
        EXPECT_GT(panel_lines, 0);
    }
}

}  // namespace
}  // namespace zolm::test
