// Watching a record: its screens at a pace, the keyboard's keys as controls (pause,
// speed, a key or a day back and on, to either end, play on from here, leave), the
// record's end where it stays, Ctrl-C as ever, the keyboard's game after the record,
// and the terminal's title and line meanwhile.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/game_start.hpp"
#include "app/seek.hpp"
#include "app/viewer.hpp"
#include "support/game_harness.hpp"
#include "support/reference_records.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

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
    void set_title(std::string_view title) override { titles.emplace_back(title); }
    void set_line_below(std::string_view line) override { lines.emplace_back(line); }

    struct Wait {
        milliseconds at;
        Screen screen;
        std::optional<milliseconds> timeout;  // none: an untimed wait
    };
    std::vector<Wait> waits;
    std::vector<std::string> titles;
    std::vector<std::string> lines;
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

std::vector<TypingBackend::Typed> typed_at(milliseconds at, std::string_view text) {
    std::vector<TypingBackend::Typed> result;
    for (const KeyEvent& key : keys(text)) result.push_back({at, key});
    return result;
}

std::vector<TypingBackend::Typed> operator+(std::vector<TypingBackend::Typed> a,
                                            const std::vector<TypingBackend::Typed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Seed 7: colour, introduction, quit (w y), summary and credits.
constexpr std::uint64_t kSeed = 7;
const std::string kWholeGame = "gxwyxx";

GameStart watched_start(std::uint64_t seed, std::int32_t debug, std::vector<KeyEvent> keys) {
    GameStart start;
    start.seed = seed;
    start.debug_value = debug;
    start.replay_keys = std::move(keys);
    start.watch = true;
    start.record_name = "seven.rec";
    return start;
}

ProgramEnd watch(TypingBackend& terminal, std::string_view recorded) {
    GameStart start = watched_start(kSeed, 0, keys(recorded));
    return play_prepared(terminal, start, virtual_now);
}

// When each screen of the game of seed 7 with `keys` was first shown, by its wait's
// number in that game: the pace of watching.
std::vector<std::pair<milliseconds, std::size_t>> shown(const TypingBackend& terminal,
                                                        std::string_view keys_played) {
    const GameRun direct = play(kSeed, 0, keys(keys_played));
    std::vector<std::pair<milliseconds, std::size_t>> result;
    for (const auto& wait : terminal.waits) {
        const auto found = std::find(direct.waits.begin(), direct.waits.end(), wait.screen);
        const auto index = static_cast<std::size_t>(found - direct.waits.begin());
        if (result.empty() || result.back().second != index) result.push_back({wait.at, index});
    }
    return result;
}

TEST(Watching, FourKeysASecondThenPausedAtTheEndWhereTheKeyboardPlaysOn) {
    TypingBackend terminal(typed_at(10s, "yp") + typed_at(11s, "y") + typed_at(12s, "x") +
                           typed_at(13s, "x"));
    EXPECT_EQ(watch(terminal, "gxw").status, 0);
    EXPECT_EQ(shown(terminal, kWholeGame),
              (std::vector<std::pair<milliseconds, std::size_t>>{
                  {0ms, 0}, {250ms, 1}, {500ms, 2}, {750ms, 3}, {11s, 4}, {12s, 5}}));
    // Each recorded key's screen stood a whole step; at the end the viewer waits, untimed,
    // and a key the game would take (y) is not the game's; then the keyboard's waits.
    ASSERT_EQ(terminal.waits.size(), 8U);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(terminal.waits[i].timeout, 250ms) << i;
    for (std::size_t i = 3; i < 8; ++i) EXPECT_EQ(terminal.waits[i].timeout, std::nullopt) << i;
    EXPECT_EQ(terminal.waits[5].at, 10s);
    EXPECT_EQ(terminal.waits[5].screen, terminal.waits[3].screen);
    EXPECT_EQ(terminal.last, play(kSeed, 0, keys(kWholeGame)).final_screen);
}

TEST(Watching, SpacePausesAndResumesAndOtherKeysAreNotPlayed) {
    TypingBackend terminal({{100ms, KeyEvent::key(' ')},   // paused before g
                            {3s, KeyEvent::key('w')},      // ignored, not a game key
                            {3100ms, KeyEvent::extended(72)},
                            {5s, KeyEvent::key(' ')},      // resumed: g a whole step later
                            {5400ms, KeyEvent::key('z')},  // ignored: x keeps its moment
                            {20s, KeyEvent::key('p')},     // at the end: played on
                            {20s, KeyEvent::key('y')}, {20s, KeyEvent::key('x')},
                            {20s, KeyEvent::key('x')}});
    EXPECT_EQ(watch(terminal, "gxw").status, 0);
    EXPECT_EQ(shown(terminal, kWholeGame),
              (std::vector<std::pair<milliseconds, std::size_t>>{
                  {0ms, 0}, {5250ms, 1}, {5500ms, 2}, {5750ms, 3}, {20s, 4}, {20s, 5}}));
    // While paused the wait has no timeout: nothing spins.
    EXPECT_EQ(terminal.waits[1].at, 100ms);
    EXPECT_EQ(terminal.waits[1].timeout, std::nullopt);
    // After the ignored q the wait goes on for what was left of the step, no more.
    bool rest_of_step = false;
    for (const auto& wait : terminal.waits)
        rest_of_step = rest_of_step || (wait.at == 5400ms && wait.timeout == 100ms);
    EXPECT_TRUE(rest_of_step);
}

TEST(Watching, PlusAndMinusSetThePace) {
    struct Case {
        std::string controls;  // typed at once, at the start
        milliseconds step;
        std::string speed;
    };
    const Case cases[] = {
        {"+", 125ms, "x2"},      {"++", 63ms, "x4"},  {"+++", 32ms, "x8"},
        {"++++", 16ms, "x16"},   {"+++++++", 16ms, "x16"},  {"-", 500ms, "x0.5"},
        {"--", 500ms, "x0.5"},   {"+-", 250ms, "x1"}, {"-+", 250ms, "x1"},
    };
    for (const Case& c : cases) {
        TypingBackend terminal(typed_at(0ms, c.controls) + typed_at(10s, "pyxx"));
        EXPECT_EQ(watch(terminal, "gxw").status, 0) << c.controls;
        // x16 steps 15.625 ms, x8 31.25 ms: a wait is rounded up to whole milliseconds.
        const auto screens = shown(terminal, kWholeGame);
        ASSERT_GE(screens.size(), 3U) << c.controls;
        EXPECT_EQ(screens[1].first, c.step) << c.controls;
        const auto title = std::find_if(terminal.titles.begin(), terminal.titles.end(),
                                        [](const std::string& t) { return t.find("key 1 ") != t.npos; });
        ASSERT_NE(title, terminal.titles.end()) << c.controls;
        EXPECT_TRUE(title->ends_with(", " + c.speed)) << c.controls << ": " << *title;
    }
}

TEST(Watching, EnterGoesToTheEndOfTheRecordAtOnce) {
    for (const std::uint8_t enter : {13, 10}) {  // CR from a terminal, LF from a pipe
        TypingBackend terminal({{300ms, KeyEvent::key(enter)}, {9s, KeyEvent::key('y')},
                                {9s, KeyEvent::key('x')}, {9s, KeyEvent::key('x')}});
        EXPECT_EQ(watch(terminal, "gxw").status, 0) << int{enter};
        // The screens between are not drawn.
        EXPECT_EQ(shown(terminal, kWholeGame),
                  (std::vector<std::pair<milliseconds, std::size_t>>{
                      {0ms, 0}, {250ms, 1}, {300ms, 3}, {9s, 4}, {9s, 5}}))
            << int{enter};
        // Enter while paused goes there too.
        TypingBackend paused({{10ms, KeyEvent::key(' ')}, {2s, KeyEvent::key(enter)}});
        watch(paused, "gxw");
        EXPECT_EQ(shown(paused, kWholeGame),
                  (std::vector<std::pair<milliseconds, std::size_t>>{{0ms, 0}, {2s, 3}}))
            << int{enter};
    }
}

TEST(Watching, LeftAndRightStepAKeyAndStopAtBothEnds) {
    const KeyEvent left = KeyEvent::extended(75), right = KeyEvent::extended(77);
    TypingBackend terminal({{0ms, KeyEvent::key(' ')}, {1s, left}, {2s, right}, {3s, right},
                            {4s, right}, {5s, right}, {6s, right}, {7s, right}, {8s, left},
                            {9s, left}, {10s, KeyEvent::key(' ')}});
    watch(terminal, "gxwyx");
    // Paused at 0, where Left stays; on to the end of the record (5 keys), where Right
    // stays; back two, and space plays on from there.
    EXPECT_EQ(shown(terminal, "gxwyxx"),
              (std::vector<std::pair<milliseconds, std::size_t>>{{0ms, 0},
                                                                 {2s, 1},
                                                                 {3s, 2},
                                                                 {4s, 3},
                                                                 {5s, 4},
                                                                 {6s, 5},
                                                                 {8s, 4},
                                                                 {9s, 3},
                                                                 {10250ms, 4},
                                                                 {10500ms, 5}}));
}

TEST(Watching, CtrlCAndSignalsEndTheGameWhileWatching) {
    TypingBackend terminal({{600ms, KeyEvent::interrupt()}});
    EXPECT_EQ(watch(terminal, "gxwyxx").status, 255);
    // The game takes Ctrl-C on the screen of its third key, as it would have.
    const GameRun interrupted = play(kSeed, 0, keys("gx"));
    EXPECT_EQ(terminal.last, interrupted.final_screen) << screen_text(terminal.last);
    EXPECT_NE(screen_text(terminal.last).find("^C"), std::string::npos);

    TypingBackend paused({{10ms, KeyEvent::key(' ')}, {1s, KeyEvent::key(TypingBackend::kSignal)}});
    const ProgramEnd ended = watch(paused, "gxwyxx");
    EXPECT_EQ(ended.signal, SIGTERM);
    EXPECT_EQ(ended.status, 128 + SIGTERM);
    EXPECT_EQ(paused.last, play(kSeed, 0, {}).waits[0]);  // the screen it was watched at
}

TEST(Watching, TheTitleAndTheLineSayWhatIsWatchedAndAreGivenBack) {
    TypingBackend terminal({{100ms, KeyEvent::key(' ')}, {200ms, KeyEvent::key('+')},
                            {300ms, KeyEvent::key(' ')}, {10s, KeyEvent::key('p')},
                            {10s, KeyEvent::key('y')}, {10s, KeyEvent::key('x')},
                            {10s, KeyEvent::key('x')}});
    watch(terminal, "gxw");
    const std::vector<std::string> lines = {
        "key 0 of 3, x1",
        "key 0 of 3, x1, paused",
        "key 0 of 3, x2, paused",
        "key 0 of 3, x2",
        "key 1 of 3, x2",
        "key 2 of 3, day 1, x2",
        "key 3 of 3, day 1, x2, paused at the end: p plays on, q leaves",
        ""};
    EXPECT_EQ(terminal.lines, lines);
    ASSERT_EQ(terminal.titles.size(), lines.size());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(terminal.titles[i], "zolm watching seven.rec: " + lines[i]);
    EXPECT_EQ(terminal.titles.back(), "");
}

// The viewer alone: both ends, the pause at the end, p and q there, with the game
// going on after the record and with the game over.
TEST(Watching, TheEndsOfTheRecordAndWhatPlaysOnFromThem) {
    for (const bool over : {false, true}) {
        ViewerState state(2, {}, over);
        state.apply(ViewerControl::Pause);
        std::vector<std::size_t> positions;
        for (const ViewerControl step :
             {ViewerControl::Back, ViewerControl::Forward, ViewerControl::Forward,
              ViewerControl::Forward, ViewerControl::Back, ViewerControl::Back,
              ViewerControl::Back, ViewerControl::End, ViewerControl::Start}) {
            state.apply(step);
            positions.push_back(state.position());
        }
        EXPECT_EQ(positions, (std::vector<std::size_t>{0, 1, 2, 2, 1, 0, 0, 2, 0}));
        state.apply(ViewerControl::Pause);  // playing
        state.next_key();
        state.next_key();
        EXPECT_TRUE(state.at_end());
        EXPECT_TRUE(state.paused()) << "played to the end, it stays there";
        state.apply(ViewerControl::Pause);
        EXPECT_TRUE(state.paused()) << "nothing plays on from the end";
        EXPECT_FALSE(state.handed_over());
        state.apply(ViewerControl::PlayOn);
        EXPECT_EQ(state.handed_over(), !over) << "p plays on unless the game is over";
        EXPECT_EQ(viewer_line(state),
                  over ? "key 2 of 2, x1, paused at the end: q leaves"
                       : "key 2 of 2, x1, paused at the end: p plays on, q leaves");
        if (!over) continue;
        state.apply(ViewerControl::Back);
        state.apply(ViewerControl::PlayOn);
        EXPECT_TRUE(state.handed_over()) << "before the end the game is not over";
        EXPECT_EQ(state.position(), 1U);
        EXPECT_FALSE(state.left());
        state.apply(ViewerControl::Leave);
        EXPECT_TRUE(state.left());
    }
    EXPECT_EQ(viewer_control(KeyEvent::extended(71)), ViewerControl::Start);
    EXPECT_EQ(viewer_control(KeyEvent::extended(79)), ViewerControl::End);
    EXPECT_EQ(viewer_control(KeyEvent::key('q')), ViewerControl::Leave);
    EXPECT_EQ(viewer_control(KeyEvent::key('Q')), ViewerControl::None);
}

// q leaves, wherever the viewer stands: the program ends with the screen it showed,
// the line below it taken away, and the record holds the keys watched up to there.
TEST(Watching, QLeavesWithTheScreenShown) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolm-leave-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const bool at_end : {false, true}) {
        // Paused at key 0, then Right twice, or End, where a finished game has nothing
        // to play on; q, and a key that no one reads.
        std::vector<TypingBackend::Typed> typed = {{0ms, KeyEvent::key(' ')}};
        if (at_end) {
            typed.push_back({1s, KeyEvent::extended(79)});
            typed.push_back({2s, KeyEvent::key('p')});
        } else {
            typed.push_back({1s, KeyEvent::extended(77)});
            typed.push_back({2s, KeyEvent::extended(77)});
        }
        typed.push_back({3s, KeyEvent::key('q')});
        typed.push_back({4s, KeyEvent::key('y')});
        TypingBackend terminal(typed);
        GameStart start = watched_start(kSeed, 0, keys(kWholeGame));
        start.record = std::make_unique<RecordWriter>((dir / "left.rec").string(), kSeed, 0);
        EXPECT_EQ(play_prepared(terminal, start, virtual_now).status, 0) << at_end;
        const GameRun direct = play(kSeed, 0, keys(kWholeGame));
        EXPECT_EQ(terminal.last, at_end ? direct.final_screen : direct.waits[2]) << at_end;
        EXPECT_EQ(terminal.waits.back().at, 2s) << "q is the last key read";
        EXPECT_EQ(terminal.lines.back(), "");
        EXPECT_EQ(terminal.titles.back(), "");
        start.record.reset();
        std::stringstream text;
        text << std::ifstream(dir / "left.rec").rdbuf();
        std::string expected = record_header(kSeed, 0);
        for (std::size_t i = 0; i < (at_end ? kWholeGame.size() : 2); ++i)
            expected += record_key_line(KeyEvent::key(static_cast<std::uint8_t>(kWholeGame[i])));
        EXPECT_EQ(text.str(), expected) << at_end;
    }
    fs::remove_all(dir);
}

// The days of a reference game: ] and [ go from morning to morning.
TEST(Watching, BracketsGoFromMorningToMorning) {
    const Transcript t = reference("days.txt");
    const Record record = record_of(t);
    const GameHistory history = history_of(record);
    ASSERT_GE(history.days.size(), 4U);
    ViewerState state(history.keys, {history.days[0].key, history.days[1].key,
                                     history.days[2].key, history.days[3].key});
    const auto at = [&](std::size_t day) { return history.days[day].key; };
    state.apply(ViewerControl::NextDay);
    EXPECT_EQ(state.position(), at(0));
    EXPECT_EQ(state.day(), 1U);
    state.apply(ViewerControl::NextDay);
    state.apply(ViewerControl::NextDay);
    EXPECT_EQ(state.position(), at(2));
    EXPECT_EQ(state.day(), 3U);
    state.apply(ViewerControl::Back);  // the last key of day 2
    EXPECT_EQ(state.day(), 2U);
    state.apply(ViewerControl::PreviousDay);  // to its morning
    EXPECT_EQ(state.position(), at(1));
    state.apply(ViewerControl::PreviousDay);  // from a morning, to the one before
    EXPECT_EQ(state.position(), at(0));
    state.apply(ViewerControl::PreviousDay);  // and to the start
    EXPECT_EQ(state.position(), 0U);
    state.apply(ViewerControl::PreviousDay);
    EXPECT_EQ(state.position(), 0U);
    for (int i = 0; i < 6; ++i) state.apply(ViewerControl::NextDay);  // no morning after day 4
    EXPECT_EQ(state.position(), at(3));
    EXPECT_FALSE(state.handed_over());

    // In the terminal: ] twice while paused shows the second morning, the night's screen.
    std::vector<TypingBackend::Typed> typed = {{0ms, KeyEvent::key(' ')},
                                               {1s, KeyEvent::key(']')},
                                               {2s, KeyEvent::key(']')}};
    TypingBackend terminal(typed);
    GameStart start = watched_start(record.seed, record.debug_value, record.keys);
    play_prepared(terminal, start, virtual_now);
    ASSERT_FALSE(terminal.waits.empty());
    const Screen& second_morning = terminal.waits.back().screen;
    EXPECT_EQ(compare_screen(second_morning, t.waits[at(1)]), "");
    EXPECT_EQ(row_text(second_morning, 1).substr(0, 16), "The day is over.");
}

// Play on from here, in every reference game from the middle of it: the keyboard goes
// on with the transcript's own keys, the screens are the transcript's, and the record
// is the whole game's.
TEST(Watching, PlayOnFromTheMiddleOfEachReferenceGame) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolm-watch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* file : kTranscriptFiles) {
        const Transcript t = reference(file);
        const Record record = record_of(t);
        std::string whole = record_header(record.seed, record.debug_value);
        for (const KeyEvent& key : record.keys) whole += record_key_line(key);
        const std::size_t from = record.keys.size() / 2;
        // Paused, Right to the middle, p, then the rest from the keyboard (and the
        // transcript's Ctrl-C, if it ends so).
        std::vector<TypingBackend::Typed> typed = {{0ms, KeyEvent::key(' ')}};
        for (std::size_t i = 0; i < from; ++i) typed.push_back({1s, KeyEvent::extended(77)});
        typed.push_back({2s, KeyEvent::key('p')});
        for (std::size_t i = from; i < t.keys.size(); ++i) typed.push_back({3s, t.keys[i].event});
        TypingBackend terminal(typed);

        GameStart start = watched_start(record.seed, record.debug_value, record.keys);
        const fs::path path = dir / (std::string(file) + ".rec");
        start.record =
            std::make_unique<RecordWriter>(path.string(), record.seed, record.debug_value);
        const ProgramEnd end = play_prepared(terminal, start, virtual_now);
        EXPECT_EQ(end.status, t.exit_status) << file;
        // The waits of the game from `from` on: those after the p.
        std::vector<Screen> after;
        for (const auto& wait : terminal.waits)
            if (wait.at >= 2s) after.push_back(wait.screen);
        ASSERT_EQ(after.size(), t.waits.size() - from) << file;
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(compare_screen(after[i], t.waits[from + i]), "")
                << file << " at wait " << from + i + 1;
        EXPECT_EQ(compare_screen(terminal.last, t.final_screen, false), "") << file;
        start.record.reset();
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        EXPECT_EQ(text.str(), whole) << file;
    }
    fs::remove_all(dir);
}

// --watch with --record: the record holds the game's keys, watched and typed after,
// and none of the controls.
TEST(Watching, WithARecordTheWholeGameIsRecorded) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zolm-watch-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "first.rec") << "zolm-record 1\nseed 7\ndebug 0\nkey 103\nkey 120\n";
    CommandLine command;
    command.watch_path = (dir / "first.rec").string();
    command.record_path = (dir / "whole.rec").string();
    std::string out, err;
    auto prepared = prepare_game(command, (dir / "debug").c_str(), 0, out, err);
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err;
    TypingBackend terminal({{100ms, KeyEvent::key(' ')}, {200ms, KeyEvent::key(' ')},
                            {300ms, KeyEvent::key('z')}, {400ms, KeyEvent::extended(75)},
                            {5s, KeyEvent::key('p')},
                            {5s, KeyEvent::key('w')}, {5s, KeyEvent::key('y')},
                            {5s, KeyEvent::key('x')}, {5s, KeyEvent::key('x')}});
    EXPECT_EQ(play_prepared(terminal, std::get<GameStart>(prepared), virtual_now).status, 0);
    std::stringstream text;
    text << std::ifstream(dir / "whole.rec").rdbuf();
    EXPECT_EQ(text.str(), "zolm-record 1\nseed 7\ndebug 0\nkey 103\nkey 120\nkey 119\n"
                          "key 121\nkey 120\nkey 120\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zolm::test
