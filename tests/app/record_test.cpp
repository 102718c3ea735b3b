// Record files and the recording and replaying backends, through whole games.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>

#include "app/debug_file.hpp"
#include "app/game_start.hpp"
#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "days/game_flow.hpp"
#include "game/game_state.hpp"
#include "support/game_harness.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zolm-record-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Every picture the game hands over, shown or waited on, in order; keys from a script.
class ScreenLog : public TimedBackend {
public:
    explicit ScreenLog(std::vector<KeyEvent> keys) : keys_(std::move(keys)) {}
    KeyEvent wait_key(const Screen& screen) override {
        screens.push_back(screen);
        return next_ < keys_.size() ? keys_[next_++] : KeyEvent::interrupt();
    }
    void show(const Screen& screen) override { screens.push_back(screen); }

    std::vector<Screen> screens;

private:
    std::vector<KeyEvent> keys_;
    std::size_t next_ = 0;
};

struct Game {
    std::vector<KeyEvent> keys;
    std::uint64_t seed;
    std::int32_t debug_value;
};

// Features, fixes, thinking and testing with debug mode on: extended keys and the
// hidden counts, which only show with the recorded "debug" number.
Game work_game() {
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/work.txt");
    Game game{{}, t.seed, parse_debug_file(t.debug_bytes.value()).value};
    for (const TranscriptKey& key : t.keys) game.keys.push_back(key.event);
    return game;
}

// The play_game of main, from the command line on.
struct Outcome {
    ProgramEnd end;
    std::vector<Screen> screens;
};
Outcome run(const CommandLine& command, const std::string& debug_path,
            std::vector<KeyEvent> keyboard) {
    std::string out, err;
    auto prepared = prepare_game(command, debug_path.c_str(), 0, out, err);
    EXPECT_TRUE(std::holds_alternative<GameStart>(prepared)) << out << err;
    ScreenLog terminal(std::move(keyboard));
    const ProgramEnd end = play_prepared(terminal, std::get<GameStart>(prepared));
    return {end, terminal.screens};
}

TEST(RecordFile, KeysRoundTrip) {
    const std::string text = record_header(18446744073709551615ULL, -255) +
                             record_key_line(KeyEvent::key('x')) +
                             record_key_line(KeyEvent::extended(80)) +
                             record_key_line(KeyEvent::key(0));
    EXPECT_EQ(text, "zolm-record 1\nseed 18446744073709551615\ndebug -255\n"
                    "key 120\nkey 0 80\nkey 0\n");
    const RecordRead read = parse_record(text, "r");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.record.seed, 18446744073709551615ULL);
    EXPECT_EQ(read.record.debug_value, -255);
    ASSERT_EQ(read.record.keys.size(), 3U);
    EXPECT_EQ(read.record.keys[1].count, 2);
    EXPECT_EQ(read.record.keys[1].codes[1], 80);
    EXPECT_EQ(read.record.keys[2].count, 1);
    EXPECT_EQ(read.record.keys[2].codes[0], 0);
    EXPECT_EQ(parse_record("zolm-record 1\nseed 0\ndebug 0\n", "r").error, "");
}

TEST(RecordFile, ForeignAndDamagedFilesAreRefused) {
    const std::string head = "zolm-record 1\nseed 5\ndebug 0\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1: empty"},
        {"\n \n", "line 1: empty"},
        {"zolm-transcript 1\nseed 5\ndebug 0\n",
         "line 1: not a zolm record file (its first line is \"zolm-transcript 1\", not "
         "\"zolm-record 1\")"},
        {"#!/bin/sh\necho hi\n", "line 1: not a zolm record file"},
        {"hello", "line 1: not a zolm record file"},
        {"zolm-record 1 2\nseed 5\ndebug 0\n", "line 1: not a zolm record file (its first "
                                               "line is \"zolm-record 1 2\""},
        {"zolm-record 2\nseed 5\ndebug 0\n",
         "line 1: record version \"2\" is not known (this zolm reads version 1)"},
        // Whatever is shown is what is there: never "version 1 is not known".
        {"zolm-record 1\r\r\nseed 5\ndebug 0\n", "line 1: record version \"1\\r\" is not known"},
        {"zolm-record 1\t\nseed 5\ndebug 0\n", "line 1: record version \"1\\t\" is not known"},
        {"zolm-record 1\n\xEF\xBB\xBFseed 5\ndebug 0\n",
         "line 2: expected \"seed N\" with N from 0 to 18446744073709551615, found "
         "\"\\xef\\xbb\\xbfseed 5\""},
        {"zolm-record 1\n", "line 2: missing"},
        {"zolm-record 1\nseed 5\n", "line 3: missing"},
        // The first three lines must be whole: a cut one may have lost digits.
        {"zolm-reco", "line 1: cut off"},
        {"zolm-record 1\nseed 5", "line 2: cut off"},
        {"zolm-record 1\r\nseed 5\r\ndebug 1", "line 3: cut off"},
        {"zolm-record 1\nseed 18446744073709551616\ndebug 0\n",
         "line 2: expected \"seed N\" with N from 0 to 18446744073709551615, found "
         "\"seed 18446744073709551616\""},
        {"zolm-record 1\nseed -1\ndebug 0\n", "line 2"},
        {"zolm-record 1\nseed +1\ndebug 0\n", "line 2"},
        {"zolm-record 1\nseed 0x10\ndebug 0\n", "line 2"},
        {"zolm-record 1\ndebug 0\nseed 5\n", "line 2"},
        {"zolm-record 1\nseed 5\ndebug 2147483648\n", "line 3: expected \"debug N\""},
        // Extra words are refused on every line of the header, not only the first.
        {"zolm-record 1\nseed 5 6\ndebug 0\n",
         "line 2: expected \"seed N\" with N from 0 to 18446744073709551615, found \"seed 5 6\""},
        {"zolm-record 1\nseed 5\ndebug 0 1\n", "line 3: expected \"debug N\" with N a 32-bit "
                                                "whole number, found \"debug 0 1\""},
        {"zolm-record 1\nseed 5\ndebug\n", "line 3"},
        {head + "key 256\n", "line 4: expected \"key C\" or \"key C C\" with codes 0 to 255, "
                             "found \"key 256\""},
        {head + "key\n", "line 4"},
        {head + "key 0 72 1\n", "line 4"},
        {head + "key x\n", "line 4"},
        {head + "key\t120\n", "line 4: expected \"key C\" or \"key C C\" with codes 0 to 255, "
                              "found \"key\\t120\""},
        {head + "seed 7\n", "line 4"},
        // Damage before the last line is not a crash: the record is refused whole.
        {head + "key 120\n\nkey 120\n", "line 5: a blank line, and more lines follow it"},
        {head + "key 12x\nkey 120\n", "line 4"},
        {head + "key 120\n\nkey 12", "line 5: a blank line"},
        // A cut last line must be the beginning of a key line.
        {head + "key 120\nkex", "line 5: expected \"key C\" or \"key C C\" with codes 0 to 255, "
                                "found \"kex\" (and no line end)"},
        {head + "key 300", "line 4"},
        {head + "key 0 256", "line 4"},
        {head + "key 0 8 1", "line 4"},
        {head + std::string(60, 'k'), "line 4: expected \"key C\" or \"key C C\" with codes 0 "
                                      "to 255, found \"" + std::string(40, 'k') + "...\""},
        // Digits of other scripts and bytes that are no ASCII, in every number.
        {head + "key 1\xe2\nkey 120\n", "line 4: expected \"key C\" or \"key C C\" with codes 0 "
                                      "to 255, found \"key 1\\xe2\""},
        {head + "key 0 \xd9\xa1\n", "line 4"},
        {head + "key 1\xe2", "line 4"},
        {"zolm-record 1\nseed \xef\xbc\x97\ndebug 0\n", "line 2"},
        {"zolm-record 1\nseed 5\ndebug -\xd9\xa1\n", "line 3"},
    };
    for (const auto& [text, error] : cases) {
        const RecordRead read = parse_record(text, "old.rec");
        EXPECT_EQ(read.error.rfind("record file 'old.rec', " + error, 0), 0U)
            << "for " << testing::PrintToString(text) << " got: " << read.error;
    }
    // A name that would break the one line of the message is spelled out.
    EXPECT_EQ(parse_record("", "a\nb").error, "record file 'a\\x0ab', line 1: empty, not a zolm "
                                              "record file");
}

// What a crash, a Windows editor or a final Enter leaves is still the record.
TEST(RecordFile, WhatIsStillWholeInMeaningIsRead) {
    const std::string head = "zolm-record 1\nseed 5\ndebug 0\n";
    struct Case {
        std::string text;
        std::size_t keys;
        std::string warning;  // "" for none
    };
    const std::vector<Case> cases = {
        {"zolm-record 1\r\nseed 5\r\ndebug 0\r\nkey 120\r\nkey 0 80\r\n", 2, ""},
        {"\xEF\xBB\xBFzolm-record 1\r\nseed 5\r\ndebug 0\r\nkey 120\r\n", 1, ""},
        {head + "key 120\n\n", 1, ""},
        {head + "key 120\n  \n\r\n\n", 1, ""},
        {head + "key 120\n ", 1, ""},
        {head + "key 120\r", 1, ""},  // only the LF is missing: the line is whole
        {head, 0, ""},
        // Cut in the middle of a key line: the keys before it are replayed.
        {head + "key 120\nkey 0 8", 1, "line 5: cut off in the middle (no line end) and left "
                                       "out; the replay ends after 1 key"},
        {head + "key 120\nkey 0 ", 1, "line 5: cut off"},
        {head + "key 120\nkey 12", 1, "line 5: cut off"},  // it may have been key 120
        {head + "key 120\nkey ", 1, "line 5: cut off in the middle (no line end) and left "
                                    "out; the replay ends after 1 key"},
        {head + "key 120\nkey 49\nk", 2, "line 6: cut off in the middle (no line end) and left "
                                         "out; the replay ends after 2 keys"},
        {head + "ke", 0, "line 4: cut off in the middle (no line end) and left out; the replay "
                         "ends after 0 keys"},
    };
    for (const Case& c : cases) {
        const RecordRead read = parse_record(c.text, "crash.rec");
        const std::string shown = testing::PrintToString(c.text);
        ASSERT_EQ(read.error, "") << shown;
        EXPECT_EQ(read.record.seed, 5U) << shown;
        EXPECT_EQ(read.record.keys.size(), c.keys) << shown;
        if (c.warning.empty()) {
            EXPECT_EQ(read.warning, "") << shown;
        } else {
            EXPECT_EQ(read.warning.rfind("record file 'crash.rec', " + c.warning, 0), 0U)
                << shown << " warns: " << read.warning;
        }
    }
    const RecordRead crlf = parse_record(cases[0].text, "crash.rec");
    EXPECT_EQ(crlf.record.keys[1].count, 2);
    EXPECT_EQ(crlf.record.keys[1].codes[1], 80);
}

// The file is read in pieces: a long game's record comes back whole, and the size limit
// is where its message says.
TEST(RecordFile, ALongRecordIsReadWholeAndOneOverTheLimitIsRefused) {
    const TempDir dir;
    std::string text = record_header(5, 0);
    std::string lines;
    for (int i = 0; i < 5000; ++i) {
        const auto code = static_cast<std::uint8_t>(i * 7 % 256);
        lines += record_key_line(i % 3 == 0 ? KeyEvent::extended(code) : KeyEvent::key(code));
    }
    write_text_file(dir.file("long.rec"), text + lines);
    const RecordRead read = read_record_file(dir.file("long.rec"));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.warning, "");
    std::string read_lines;
    for (const KeyEvent& key : read.record.keys) read_lines += record_key_line(key);
    EXPECT_EQ(read.record.keys.size(), 5000U);
    EXPECT_TRUE(read_lines == lines) << "the keys read are not the keys written";

    // Blank lines at the end make a record of exactly 16 MiB, which is read; one byte
    // more is refused from its size, before it is read.
    constexpr std::size_t kLimit = 16 << 20;
    text += "key 120\n";
    write_text_file(dir.file("limit.rec"), text + std::string(kLimit - text.size(), '\n'));
    const RecordRead at_limit = read_record_file(dir.file("limit.rec"));
    EXPECT_EQ(at_limit.error, "");
    EXPECT_EQ(at_limit.record.keys.size(), 1U);
    write_text_file(dir.file("over.rec"), text + std::string(kLimit + 1 - text.size(), '\n'));
    EXPECT_EQ(read_record_file(dir.file("over.rec")).error,
              "cannot read record file '" + dir.file("over.rec") +
                  "': 16777217 bytes, over 16 MiB, too large for a record");
}

// A new record replaces an old one whole, however long the old one was.
TEST(Recording, ARecordOverALongerFileLeavesNothingOfIt) {
    const TempDir dir;
    write_text_file(dir.file("debug"), "0\n");
    std::string old = record_header(1, 1);
    for (int i = 0; i < 200; ++i) old += "key 120\n";
    write_text_file(dir.file("game.rec"), old);
    CommandLine command;
    command.seed = 7;
    command.record_path = dir.file("game.rec");
    EXPECT_EQ(run(command, dir.file("debug"), keys("gxwyxx")).end.status, 0);
    EXPECT_EQ(read_text(dir.file("game.rec")),
              record_header(7, 0) + "key 103\nkey 120\nkey 119\nkey 121\nkey 120\nkey 120\n");
}

TEST(Recording, KeysAreWrittenAsTheyComeAndCtrlCKeepsThem) {
    const TempDir dir;
    const std::string path = dir.file("game.rec");
    const std::vector<KeyEvent> typed = {KeyEvent::key('r'), KeyEvent::key('x'),
                                         KeyEvent::extended(80), KeyEvent::key('x')};

    // At each wait the file already holds every key typed before it.
    class Checking : public TimedBackend {
    public:
        Checking(const std::string& path, const std::vector<KeyEvent>& keys)
            : path_(path), keys_(keys) {}
        KeyEvent wait_key(const Screen&) override {
            const RecordRead so_far = read_record_file(path_);
            EXPECT_EQ(so_far.error, "");
            EXPECT_EQ(so_far.record.keys.size(), next_);
            return next_ < keys_.size() ? keys_[next_++] : KeyEvent::interrupt();
        }
        void show(const Screen&) override {}

    private:
        std::string path_;
        const std::vector<KeyEvent>& keys_;
        std::size_t next_ = 0;
    } terminal(path, typed);

    RecordWriter writer(path, 99, 257);
    ASSERT_EQ(writer.error(), "");
    RecordingBackend recording(terminal, writer);
    EXPECT_EQ(play_game(recording, 99, 257).status, 255);  // the keys end in Ctrl-C

    EXPECT_EQ(read_text(path),
              "zolm-record 1\nseed 99\ndebug 257\nkey 114\nkey 120\nkey 0 80\nkey 120\n");
}

TEST(Replaying, ARecordedGameComesBackScreenForScreen) {
    const TempDir dir;
    const Game game = work_game();
    CommandLine record;
    record.seed = game.seed;
    record.record_path = dir.file("work.rec");
    write_text_file(dir.file("debug"), "1\n");
    const Outcome original = run(record, dir.file("debug"), game.keys);
    ASSERT_EQ(original.end.status, 0);

    // The "debug" file is not read: the record's own number shows the hidden counts.
    fs::remove(dir.file("debug"));
    CommandLine replay;
    replay.replay_path = record.record_path;
    const Outcome again = run(replay, dir.file("debug"), {});
    EXPECT_EQ(again.end.status, 0);
    ASSERT_EQ(again.screens.size(), original.screens.size());
    for (std::size_t i = 0; i < original.screens.size(); ++i)
        ASSERT_EQ(again.screens[i], original.screens[i])
            << "screen " << i << ", replayed:\n"
            << screen_text(again.screens[i]) << "recorded:\n"
            << screen_text(original.screens[i]);
}

// The reference defeat, a record: the first morning's code uploaded at once sinks the
// rating to 0%, ZOLM dies, and the game ends by itself after the summary and credits.
TEST(Replaying, TheShortDefeatIsLost) {
    const TempDir dir;
    CommandLine replay;
    replay.replay_path = std::string(ZOLM_TEST_DATA) + "/defeat.rec";
    const RecordRead read = read_record_file(*replay.replay_path);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.warning, "");
    const Outcome lost = run(replay, dir.file("debug"), {});
    EXPECT_EQ(lost.end.status, 0) << "the keys of the record end the game";
    EXPECT_LE(game.rating, 0.0);
    const auto died = std::find_if(lost.screens.begin(), lost.screens.end(), [](const Screen& s) {
        return row_text(s, 1) == "Sorry... ZOLM died.";
    });
    ASSERT_NE(died, lost.screens.end());
    EXPECT_LT(lost.screens.end() - died, 6) << "ZOLM died, and then more was played";
}

TEST(Replaying, AnInterruptedGameGoesOnFromTheKeyboardAndIsRecordedWhole) {
    const TempDir dir;
    const Game game = work_game();
    const std::size_t half = game.keys.size() / 2;
    write_text_file(dir.file("debug"), "1\n");

    CommandLine whole;
    whole.seed = game.seed;
    const Outcome played = run(whole, dir.file("debug"), game.keys);

    // Ctrl-C halfway: the record keeps the first half.
    CommandLine first;
    first.seed = game.seed;
    first.record_path = dir.file("first.rec");
    const std::vector<KeyEvent> first_half(game.keys.begin(), game.keys.begin() + half);
    EXPECT_EQ(run(first, dir.file("debug"), first_half).end.status, 255);

    // Replayed and finished from the keyboard, while a new record takes it all.
    CommandLine resume;
    resume.replay_path = first.record_path;
    resume.record_path = dir.file("whole.rec");
    const std::vector<KeyEvent> second_half(game.keys.begin() + half, game.keys.end());
    const Outcome resumed = run(resume, dir.file("debug"), second_half);
    EXPECT_EQ(resumed.end.status, 0);
    EXPECT_TRUE(resumed.screens == played.screens);

    const RecordRead all = read_record_file(dir.file("whole.rec"));
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.record.seed, game.seed);
    EXPECT_EQ(all.record.debug_value, 1);
    EXPECT_EQ(all.record.keys.size(), game.keys.size());
}

TEST(Replaying, OnlyTheKeyboardsWaitsAreToldOfTheMenu) {
    // Seed 7: the replay picks a colour, passes the introduction, moves the marker and
    // cancels the main menu; the keyboard declines to quit, then quits. Recording
    // passes the menu on too.
    const TempDir dir;
    GameStart start;
    start.seed = 7;
    start.replay_keys = keys("c 2w");
    start.record = std::make_unique<RecordWriter>(dir.file("r.rec"), 7, 0);
    ScriptedBackend terminal(keys("nwy  "));
    EXPECT_EQ(play_prepared(terminal, start).status, 0);
    const auto& menus = terminal.menus();
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_FALSE(menus[0].has_value()) << "the question after the replayed menu";
    ASSERT_TRUE(menus[1].has_value()) << "the main menu, from the keyboard";
    EXPECT_EQ(menus[1]->marked, 1);
    EXPECT_EQ(menus[1]->entries.front(), "Program");
    for (std::size_t i = 2; i < menus.size(); ++i)
        EXPECT_FALSE(menus[i].has_value()) << "the question, the summary, the credits: " << i;
}

TEST(GameStart, RecordFileErrorsStopBeforeAnythingIsDrawn) {
    const TempDir dir;
    write_text_file(dir.file("debug"), "0\n");
    write_text_file(dir.file("foreign.rec"), "seed 5\n");
    write_text_file(dir.file("damaged.rec"), "zolm-record 1\nseed 5\ndebug 0\nkey 12x\nkey 1\n");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::optional<std::string> record, replay;
        std::string error;
    };
    const std::vector<Case> cases = {
        {dir.file("no/such/dir.rec"), {}, "zolm: cannot create record file '" +
                                              dir.file("no/such/dir.rec") +
                                              "': No such file or directory\n"},
        {{}, dir.file("missing.rec"), "zolm: cannot open record file '" +
                                          dir.file("missing.rec") +
                                          "': No such file or directory\n"},
        {{}, dir.file(""), "zolm: cannot read record file '" + dir.file("") +
                               "': it is a directory, and a record is a regular file\n"},
        {dir.file(""), {}, "zolm: cannot write record file '" + dir.file("") +
                               "': it is a directory, and a record is a regular file\n"},
        {{}, dir.file("foreign.rec"), "zolm: record file '" + dir.file("foreign.rec") +
                                          "', line 1: not a zolm record file (its first line "
                                          "is \"seed 5\", not \"zolm-record 1\")\n"},
        {dir.file("new.rec"), dir.file("damaged.rec"),
         "zolm: record file '" + dir.file("damaged.rec") +
             "', line 4: expected \"key C\" or \"key C C\" with codes 0 to 255, found "
             "\"key 12x\"\n"},
        // A FIFO with nobody at its other end, either way: refused at once, not waited on.
        {{}, dir.file("fifo"), "zolm: cannot read record file '" + dir.file("fifo") +
                                   "': it is a FIFO, and a record is a regular file\n"},
        {dir.file("fifo"), {}, "zolm: cannot write record file '" + dir.file("fifo") +
                                   "': it is a FIFO, and a record is a regular file\n"},
        {{}, "/dev/null", "zolm: cannot read record file '/dev/null': it is a character "
                          "device, and a record is a regular file\n"},
        // Only a record is written over: not the "debug" file, nor anything else.
        {dir.file("debug"), {}, "zolm: cannot write record file '" + dir.file("debug") +
                                    "': it is not a zolm record (its first line is \"0\"), and "
                                    "only a record is written over; name another file\n"},
    };
    for (const Case& c : cases) {
        CommandLine command;
        command.record_path = c.record;
        command.replay_path = c.replay;
        std::string out, err;
        auto prepared = prepare_game(command, dir.file("debug").c_str(), 0, out, err);
        ASSERT_TRUE(std::holds_alternative<int>(prepared)) << c.error;
        EXPECT_EQ(std::get<int>(prepared), 64);
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(out, "");
    }
    EXPECT_FALSE(fs::exists(dir.file("new.rec"))) << "a bad replay creates no record";
    EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));
    EXPECT_EQ(read_text(dir.file("debug")), "0\n");
}

// What a record file may be written over: nothing, an empty file, a record whole or
// cut (in its first line too), with a byte-order mark or not; not another file.
TEST(Recording, OnlyARecordIsWrittenOver) {
    const TempDir dir;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"zolm-record 1\nseed 3\ndebug 0\nkey 120\n", ""},
        {"zolm-rec", ""},
        {"\xEF\xBB\xBFzolm-record 1\r\nseed 3\r\n", ""},
        {"zolm-record 2\nwhatever comes\n", ""},
        {"#!/bin/sh\r\nrm -rf /\n", "(its first line is \"#!/bin/sh\")"},
        {"zolm-recorder\n", "(its first line is \"zolm-recorder\")"},
        {"\x1b[2J", "(its first line is \"\\x1b[2J\")"},
    };
    for (const auto& [before, refusal] : cases) {
        write_text_file(dir.file("old"), before);
        const RecordWriter writer(dir.file("old"), 7, 0);
        if (refusal.empty()) {
            EXPECT_EQ(writer.error(), "") << before;
            EXPECT_EQ(read_text(dir.file("old")), record_header(7, 0)) << before;
        } else {
            EXPECT_NE(writer.error().find(refusal), std::string::npos) << writer.error();
            EXPECT_EQ(read_text(dir.file("old")), before);
        }
    }
}

// The file-size limit of `ulimit -f` while it lives, with SIGXFSZ ignored as the
// program ignores it: a write past the limit fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, ignored_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*ignored_)(int);
};

// A header that no file can take: refused before the game, and no empty file left.
TEST(Recording, AHeaderThatCannotBeWrittenLeavesNoFile) {
    const TempDir dir;
    write_text_file(dir.file("debug"), "0\n");
    CommandLine command;
    command.record_path = dir.file("game.rec");
    std::string out, err;
    std::variant<GameStart, int> prepared;
    {
        const FileSizeLimit limit(0);
        prepared = prepare_game(command, dir.file("debug").c_str(), 0, out, err);
    }
    ASSERT_TRUE(std::holds_alternative<int>(prepared));
    EXPECT_EQ(std::get<int>(prepared), 64);
    EXPECT_EQ(err, "zolm: cannot write record file '" + dir.file("game.rec") +
                             "': File too large\n");
    EXPECT_FALSE(fs::exists(dir.file("game.rec")));
}

// A file that stops taking keys in the middle of the game (a full disk, a file too
// large): the game plays on to its end, and the whole record, every key, is written
// once the game is over, beside the record, else in the temporary folder, else on
// standard error; the message says where, and the status is no longer 0.
TEST(Recording, AWriteErrorKeepsEveryKeyAndTheWholeRecordGoesElsewhere) {
    const std::string whole = record_header(7, 0) +
                              "key 103\nkey 120\nkey 119\nkey 121\nkey 120\nkey 120\n";
    enum class Goes { Beside, ToTemporaryFolder, ToStandardError };
    for (const Goes goes : {Goes::Beside, Goes::ToTemporaryFolder, Goes::ToStandardError}) {
        const TempDir dir;
        write_text_file(dir.file("debug"), "0\n");
        fs::create_directory(dir.file("games"));
        fs::create_directory(dir.file("tmp"));
        CommandLine command;
        command.seed = 7;
        command.record_path = dir.file("games/game.rec");
        std::string out, err;
        auto prepared = prepare_game(command, dir.file("debug").c_str(), 0, out, err);
        ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err;
        GameStart& start = std::get<GameStart>(prepared);
        ProgramEnd end;
        const std::size_t taken = record_header(7, 0).size() + 12;  // a key and a half
        {
            const FileSizeLimit limit(taken);
            ScreenLog terminal(keys("gxwyxx"));
            end = play_prepared(terminal, start);
        }
        EXPECT_EQ(end.status, 0) << "the game went on to its end";
        EXPECT_EQ(read_text(dir.file("games/game.rec")), whole.substr(0, taken));
        EXPECT_EQ(start.record->error(),
                  "cannot write record file '" + dir.file("games/game.rec") + "': File too large");
        if (goes != Goes::Beside) fs::remove_all(dir.file("games"));
        ::setenv("TMPDIR", dir.file(goes == Goes::ToTemporaryFolder ? "tmp" : "none").c_str(), 1);
        EXPECT_EQ(keep_record(*start.record, end.status, err), 1);
        ::unsetenv("TMPDIR");

        const std::string said = "zolm: " + start.record->error();
        if (goes == Goes::ToStandardError) {
            EXPECT_EQ(err,
                      said + ", nor any other file; here is the whole record:\n" + whole);
            continue;
        }
        const std::string folder = dir.file(goes == Goes::Beside ? "games" : "tmp");
        const std::string in = said + "; the whole record is in '";
        ASSERT_EQ(err.rfind(in + folder + "/game.rec.", 0), 0U) << err;
        const std::string name =
            err.substr(in.size(), err.find("' instead") - in.size());
        EXPECT_EQ(err, in + name + "' instead\n");
        EXPECT_EQ(read_text(name), whole);
    }
}

// A game killed in the middle of writing a key line: the keys before it come back, one
// line on standard error says so, and the keyboard plays on to the same end.
TEST(Replaying, ARecordCutInItsLastLineGoesOnFromTheKeyboard) {
    const TempDir dir;
    const Game game = work_game();
    write_text_file(dir.file("debug"), "1\n");
    CommandLine record;
    record.seed = game.seed;
    record.record_path = dir.file("work.rec");
    const Outcome original = run(record, dir.file("debug"), game.keys);

    // Cut after the first digit of the 20th key line, a key with two codes or one.
    const std::string text = read_text(dir.file("work.rec"));
    std::size_t cut = 0;
    for (int line = 0; line < 3 + 19; ++line) cut = text.find('\n', cut) + 1;
    write_text_file(dir.file("cut.rec"), text.substr(0, cut + 5));

    CommandLine replay;
    replay.replay_path = dir.file("cut.rec");
    std::string out, err;
    auto prepared = prepare_game(replay, dir.file("debug").c_str(), 0, out, err);
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err;
    EXPECT_EQ(err, "zolm: record file '" + dir.file("cut.rec") +
                             "', line 23: cut off in the middle (no line end) and left out; "
                             "the replay ends after 19 keys\n");
    EXPECT_EQ(out, "");
    ScreenLog terminal(std::vector<KeyEvent>(game.keys.begin() + 19, game.keys.end()));
    EXPECT_EQ(play_prepared(terminal, std::get<GameStart>(prepared)).status, 0);
    EXPECT_TRUE(terminal.screens == original.screens);
}

TEST(GameStart, TheDebugFileComesFirstAndTheRecordTakesItsNumber) {
    const TempDir dir;
    CommandLine command;
    command.record_path = dir.file("game.rec");
    std::string out, err;

    // Without a "debug" file no record is made: its error line, its status.
    auto failed = prepare_game(command, dir.file("debug").c_str(), 0, out, err);
    EXPECT_EQ(std::get<int>(failed), 2);
    EXPECT_EQ(out, "Runtime error 002 at 0001:0010.\n");
    EXPECT_FALSE(fs::exists(command.record_path.value()));

    // The clock's seed when no --seed is given, and the number as read, not cut to 8 bits.
    write_text_file(dir.file("debug"), "-255\n");
    auto prepared = prepare_game(command, dir.file("debug").c_str(), 1234, out, err);
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared));
    EXPECT_EQ(read_text(command.record_path.value()), "zolm-record 1\nseed 1234\ndebug -255\n");
}

}  // namespace
}  // namespace zolm::test
