// Watching a record: its keys at a pace, the keyboard's keys as controls (pause,
// skip to the end), Ctrl-C as ever, and the keyboard's game after the record.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/game_start.hpp"
#include "app/record_backends.hpp"
#include "days/game_flow.hpp"
#include "support/game_harness.hpp"

namespace zolm::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Clock = WatchingBackend::Clock;

// The time of the tests: it moves only when the typing backend below waits.
milliseconds g_now{0};
Clock::time_point virtual_now() { return Clock::time_point(g_now); }

// A keyboard on the virtual clock: each key is typed at its moment, and a wait
// lasts until a key is there or its time is up, as the terminal's waits do.
class TypingBackend : public TimedBackend {
public:
    struct Typed {
        milliseconds at;
        KeyEvent key;
    };
    // Typed as this key, SIGTERM comes instead, as the terminal's backend ends with it.
    static constexpr std::uint8_t kSignal = 0xfe;

    explicit TypingBackend(std::vector<Typed> typed) : typed_(std::move(typed)) { g_now = 0ms; }

    KeyEvent wait_key(const Screen& screen) override {
        waits.push_back({g_now, screen, std::nullopt});
        if (next_ == typed_.size()) return KeyEvent::interrupt();  // the end of input
        g_now = std::max(g_now, typed_[next_].at);
        return typed(screen);
    }
    std::optional<KeyEvent> wait_key_for(const Screen& screen, milliseconds timeout) override {
        waits.push_back({g_now, screen, timeout});
        if (next_ < typed_.size() && typed_[next_].at <= g_now + timeout) {
            g_now = std::max(g_now, typed_[next_].at);
            return typed(screen);
        }
        g_now += timeout;
        return std::nullopt;
    }
    void show(const Screen& screen) override { last = screen; }

    struct Wait {
        milliseconds at;
        Screen screen;
        std::optional<milliseconds> timeout;  // none: an untimed wait
    };
    std::vector<Wait> waits;
    Screen last{};

private:
    KeyEvent typed(const Screen& screen) {
        const KeyEvent key = typed_[next_++].key;
        if (key.is_key(kSignal)) {
            last = screen;
            throw ProgramEnd{128 + SIGTERM, SIGTERM};
        }
        return key;
    }

    std::vector<Typed> typed_;
    std::size_t next_ = 0;
};

// When each key reached the game: the game's keys are logged as it asks for them.
class KeyLog : public Backend {
public:
    explicit KeyLog(Backend& inner) : inner_(inner) {}
    KeyEvent wait_key(const Screen& screen) override {
        const KeyEvent key = inner_.wait_key(screen);
        screens.push_back(screen);
        if (key.type == KeyEvent::Type::Key) got.push_back({g_now, key.codes[0]});
        return key;
    }
    void show(const Screen& screen) override { inner_.show(screen); }

    std::vector<std::pair<milliseconds, int>> got;
    std::vector<Screen> screens;

private:
    Backend& inner_;
};

// Seed 7: colour, introduction, quit (w y), summary and credits.
constexpr std::uint64_t kSeed = 7;
const std::string kWholeGame = "gxwyxx";

struct Watched {
    ProgramEnd end;
    std::vector<std::pair<milliseconds, int>> got;
    std::vector<Screen> screens;
};

// The game of seed 7 with `recorded` watched on `terminal`.
Watched watch(TypingBackend& terminal, std::string_view recorded) {
    WatchingBackend watching(terminal, keys(recorded), virtual_now);
    KeyLog log(watching);
    const ProgramEnd end = play_game(log, kSeed, 0);
    return {end, log.got, log.screens};
}

std::vector<std::pair<milliseconds, int>> at(std::vector<std::pair<milliseconds, char>> keys) {
    std::vector<std::pair<milliseconds, int>> result;
    for (const auto& [moment, ch] : keys) result.push_back({moment, ch});
    return result;
}

TEST(Watching, FourKeysASecondThenTheKeyboardPlaysOn) {
    TypingBackend terminal({{10s, KeyEvent::key('y')}, {11s, KeyEvent::key('x')},
                            {12s, KeyEvent::key('x')}});
    const Watched watched = watch(terminal, "gxw");
    EXPECT_EQ(watched.end.status, 0);
    EXPECT_EQ(watched.got,
              at({{250ms, 'g'}, {500ms, 'x'}, {750ms, 'w'}, {10s, 'y'}, {11s, 'x'}, {12s, 'x'}}));
    // Each recorded key waited on its own screen, a whole step; the keyboard's untimed.
    ASSERT_EQ(terminal.waits.size(), 6U);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(terminal.waits[i].timeout, 250ms) << i;
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(terminal.waits[i].timeout, std::nullopt) << i;
    // Screen for screen the game that was recorded.
    const GameRun direct = play(kSeed, 0, keys(kWholeGame));
    EXPECT_TRUE(watched.screens == std::vector<Screen>(direct.waits.begin(),
                                                       direct.waits.begin() + 6));
    EXPECT_EQ(terminal.last, direct.final_screen);
}

TEST(Watching, SpacePausesAndResumesAndOtherKeysAreNotPlayed) {
    TypingBackend terminal({{100ms, KeyEvent::key(' ')},   // paused before g
                            {3s, KeyEvent::key('w')},      // ignored, not a game key
                            {3100ms, KeyEvent::extended(72)},
                            {5s, KeyEvent::key(' ')},      // resumed: g a whole step later
                            {5400ms, KeyEvent::key('q')},  // ignored: x keeps its moment
                            {20s, KeyEvent::key('y')}, {20s, KeyEvent::key('x')},
                            {20s, KeyEvent::key('x')}});
    const Watched watched = watch(terminal, "gxw");
    EXPECT_EQ(watched.end.status, 0);
    EXPECT_EQ(watched.got, at({{5250ms, 'g'}, {5500ms, 'x'}, {5750ms, 'w'}, {20s, 'y'},
                               {20s, 'x'}, {20s, 'x'}}));
    // While paused the wait has no timeout: nothing spins.
    EXPECT_EQ(terminal.waits[1].at, 100ms);
    EXPECT_EQ(terminal.waits[1].timeout, std::nullopt);
    // After the ignored q the wait goes on for what was left of the step, no more.
    bool rest_of_step = false;
    for (const auto& wait : terminal.waits)
        rest_of_step = rest_of_step || (wait.at == 5400ms && wait.timeout == 100ms);
    EXPECT_TRUE(rest_of_step);
}

TEST(Watching, EnterSkipsToTheEndOfTheRecord) {
    for (const std::uint8_t enter : {13, 10}) {  // CR from a terminal, LF from a pipe
        TypingBackend terminal({{300ms, KeyEvent::key(enter)},
                                {9s, KeyEvent::key('y')}, {9s, KeyEvent::key('x')},
                                {9s, KeyEvent::key('x')}});
        const Watched watched = watch(terminal, "gxw");
        EXPECT_EQ(watched.end.status, 0) << int{enter};
        EXPECT_EQ(watched.got, at({{250ms, 'g'}, {300ms, 'x'}, {300ms, 'w'}, {9s, 'y'},
                                   {9s, 'x'}, {9s, 'x'}}))
            << int{enter};
        // Enter while paused skips too.
        TypingBackend paused({{10ms, KeyEvent::key(' ')}, {2s, KeyEvent::key(enter)}});
        EXPECT_EQ(watch(paused, "gxw").got, at({{2s, 'g'}, {2s, 'x'}, {2s, 'w'}})) << int{enter};
    }
}

TEST(Watching, CtrlCAndSignalsEndTheGameWhileWatching) {
    TypingBackend terminal({{600ms, KeyEvent::interrupt()}});
    const Watched watched = watch(terminal, "gxwyxx");
    EXPECT_EQ(watched.end.status, 255);
    EXPECT_EQ(watched.got, at({{250ms, 'g'}, {500ms, 'x'}}));
    EXPECT_NE(screen_text(terminal.last).find("^C"), std::string::npos)
        << screen_text(terminal.last);

    TypingBackend paused({{10ms, KeyEvent::key(' ')}, {1s, KeyEvent::key(TypingBackend::kSignal)}});
    const Watched ended = watch(paused, "gxwyxx");
    EXPECT_EQ(ended.end.signal, 15);
    EXPECT_TRUE(ended.got.empty());
}

TEST(Watching, ATimedWaitGivesUpBeforeTheKeyIsDueAndTheKeyKeepsItsMoment) {
    TypingBackend terminal({});
    WatchingBackend watching(terminal, keys("gx"), virtual_now);
    EXPECT_EQ(watching.wait_key_for(Screen{}, 100ms), std::nullopt);
    EXPECT_EQ(g_now, 100ms);
    EXPECT_EQ(watching.wait_key_for(Screen{}, 100ms), std::nullopt);
    const std::optional<KeyEvent> g = watching.wait_key_for(Screen{}, 100ms);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->codes[0], 'g');
    EXPECT_EQ(g_now, 250ms);
    EXPECT_EQ(watching.wait_key(Screen{}).codes[0], 'x');
    EXPECT_EQ(g_now, 500ms);
    // The record is over: the keyboard's timed wait, as asked.
    EXPECT_EQ(watching.wait_key_for(Screen{}, 40ms), std::nullopt);
    EXPECT_EQ(terminal.waits.back().timeout, 40ms);
}

// --watch with --record: the record holds the game's keys, recorded and typed after,
// and none of the controls.
TEST(Watching, WithARecordTheWholeGameIsRecorded) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolm-watch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "first.rec") << "zolm-record 1\nseed 7\ndebug 0\nkey 103\nkey 120\n";
    CommandLine command;
    command.watch_path = (dir / "first.rec").string();
    command.record_path = (dir / "whole.rec").string();
    std::ostringstream out, err;
    auto prepared = prepare_game(command, (dir / "debug").c_str(), 0, out, err);
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err.str();
    TypingBackend terminal({{100ms, KeyEvent::key(' ')}, {200ms, KeyEvent::key(' ')},
                            {300ms, KeyEvent::key('q')}, {5s, KeyEvent::key('w')},
                            {5s, KeyEvent::key('y')}, {5s, KeyEvent::key('x')},
                            {5s, KeyEvent::key('x')}});
    EXPECT_EQ(play_prepared(terminal, std::get<GameStart>(prepared)).status, 0);
    std::stringstream text;
    text << std::ifstream(dir / "whole.rec").rdbuf();
    EXPECT_EQ(text.str(), "zolm-record 1\nseed 7\ndebug 0\nkey 103\nkey 120\nkey 119\n"
                          "key 121\nkey 120\nkey 120\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zolm::test
