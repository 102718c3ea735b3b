// The record decorators pass timed waits on: a recording keeps the keys that came in
// time, a replay gives its keys at once and then waits on the backend beneath; a replay
// that no one watches shows nothing before the keyboard's turn, and gives turns.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "app/checkpoints.hpp"
#include "app/game_start.hpp"
#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "app/seek.hpp"
#include "support/reference_records.hpp"
#include "support/scripted_backend.hpp"

namespace zolm::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// A backend whose timed waits answer from a script and note the time asked for.
class TimedScript : public TimedBackend {
public:
    explicit TimedScript(std::vector<std::optional<KeyEvent>> answers)
        : answers_(std::move(answers)) {}
    KeyEvent wait_key(const Screen&) override {
        ADD_FAILURE() << "an untimed wait";
        return KeyEvent::interrupt();
    }
    std::optional<KeyEvent> wait_key_for(const Screen&, milliseconds timeout) override {
        timeouts.push_back(timeout);
        return next_ < answers_.size() ? answers_[next_++] : std::nullopt;
    }
    void show(const Screen&) override { ++shown; }

    std::vector<milliseconds> timeouts;
    int shown = 0;

private:
    std::vector<std::optional<KeyEvent>> answers_;
    std::size_t next_ = 0;
};

TEST(TimedWait, RecordingWritesTheKeysThatCameInTime) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zolm-timed-" + std::to_string(getpid())))
            .string();
    TimedScript inner({std::nullopt, KeyEvent::extended(80), std::nullopt});
    {
        RecordWriter writer(path, 5, 0);
        RecordingBackend recording(inner, writer);
        EXPECT_EQ(describe(recording.wait_key_for(Screen{}, 250ms)), "none");
        EXPECT_EQ(describe(recording.wait_key_for(Screen{}, 250ms)), "0,80");
        EXPECT_EQ(describe(recording.wait_key_for(Screen{}, 250ms)), "none");
    }
    EXPECT_EQ(inner.timeouts, std::vector<milliseconds>(3, 250ms));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    const RecordRead read = parse_record(text.str(), path);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.record.keys.size(), 1u);
    EXPECT_EQ(describe(read.record.keys[0]), "0,80");
}

TEST(TimedWait, ReplayingGivesRecordedKeysAtOnceThenWaitsOnTheInner) {
    TimedScript inner({std::nullopt, KeyEvent::key('k')});
    ReplayingBackend replaying(inner, {KeyEvent::key('r'), KeyEvent::key('s')});
    EXPECT_EQ(describe(replaying.wait_key_for(Screen{}, 400ms)), "114");
    EXPECT_EQ(describe(replaying.wait_key_for(Screen{}, 400ms)), "115");
    EXPECT_EQ(inner.shown, 2);
    EXPECT_TRUE(inner.timeouts.empty()) << "a recorded key waited";
    EXPECT_EQ(describe(replaying.wait_key_for(Screen{}, 400ms)), "none");
    EXPECT_EQ(describe(replaying.wait_key_for(Screen{}, 400ms)), "107");
    EXPECT_EQ(inner.timeouts, std::vector<milliseconds>(2, 400ms));
}

std::vector<std::pair<std::size_t, std::size_t>> g_turns;
void note_turn(std::size_t played, std::size_t total) { g_turns.emplace_back(played, total); }

// Half the victory replayed, as the page's Continue does: no screen is shown before the
// keyboard's first wait, which shows the one the game goes on from; turns every 256 keys.
TEST(UnseenReplay, ShowsOnlyWhereTheKeyboardGoesOn) {
    const Record victory = record_of(reference("victory.txt"));
    GameStart start;
    start.seed = victory.seed;
    start.debug_value = victory.debug_value;
    start.replay_keys.assign(victory.keys.begin(), victory.keys.begin() + 300);
    start.replay_screens = ReplayingBackend::Screens::NoneShown;
    start.replay_turn = note_turn;
    struct Page : ScriptedBackend {
        Page() : ScriptedBackend({}) {}
        void show(const Screen& screen) override {
            ++shown;
            ScriptedBackend::show(screen);
        }
        int shown = 0;
    } page;
    g_turns.clear();
    EXPECT_EQ(play_prepared(page, start).status, 255);  // the keyboard's keys run out
    ASSERT_EQ(page.waits().size(), 1U);
    EXPECT_EQ(page.waits()[0], seek(victory, 300).screen);
    EXPECT_EQ(page.shown, 2) << "only the ^C and the last screen, as in every game";
    EXPECT_EQ(g_turns, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 300}, {256, 300}}));

    // The terminal's --replay shows each one.
    start.replay_screens = ReplayingBackend::Screens::EachShown;
    start.replay_turn = nullptr;
    TimedScript terminal({});
    ReplayingBackend shown(terminal, start.replay_keys);
    for (int i = 0; i < 3; ++i) shown.wait_key_for(Screen{}, 10ms);
    EXPECT_EQ(terminal.shown, 3);
}

// A record played through for a viewer (the page's story) gives turns as a replay does.
TEST(UnseenReplay, IndexingARecordGivesTurns) {
    const Record victory = record_of(reference("victory.txt"));
    g_turns.clear();
    const IndexedRecord index(victory, 0, note_turn);
    const std::size_t keys = victory.keys.size();
    EXPECT_EQ(g_turns, (std::vector<std::pair<std::size_t, std::size_t>>{
                           {0, keys}, {256, keys}, {512, keys}}));
    EXPECT_EQ(index.history().keys, keys);
}

}  // namespace
}  // namespace zolm::test
