// The line mode on the real binary: each reference game, piped and in a terminal, gives
// after each key exactly the lines that changed since the last wait, in reading order
// (the menus and messages, then the status panel's lines), then the marked entry of a
// waiting menu; never an escape byte. Ctrl+L says the whole
// screen and is never a key of the game; a record made in the line mode replays in
// the terminal build byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "e2e/tmux_pane.hpp"
#include "support/game_harness.hpp"
#include "support/transcript.hpp"

namespace zolm::test {
namespace {

constexpr char kWholeScreen = '\x0c';  // Ctrl+L

using Rows = std::array<std::string, kRows>;

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A reference game's screens as text: the transcript's rows, where a cell's text is
// ours to choose ("?", the credits) the game's own, once the rest is seen to agree.
struct Game {
    Transcript transcript;
    std::vector<Rows> waits;
    std::vector<std::optional<ShownMenu>> menus;
    Rows final_screen;
    std::string keys;  // the bytes typed, in order
};

Rows rows_of(const ExpectedScreen& expected, const Screen& model) {
    Rows rows;
    for (int row = 1; row <= kRows; ++row) {
        std::string text = expected.text[static_cast<std::size_t>(row - 1)];
        const std::string& color = expected.color[static_cast<std::size_t>(row - 1)];
        for (int c = 1; c <= kColumns; ++c)
            if (color[static_cast<std::size_t>(c - 1)] == '?')
                text[static_cast<std::size_t>(c - 1)] = model.at(c, row).ch;
        rows[static_cast<std::size_t>(row - 1)] = text;
    }
    return rows;
}

Rows rows_of(const Screen& screen) {
    Rows rows;
    for (int row = 1; row <= kRows; ++row)
        for (int c = 1; c <= kColumns; ++c)
            rows[static_cast<std::size_t>(row - 1)] += screen.at(c, row).ch;
    return rows;
}

Game load_game(const std::string& file) {
    Game game;
    game.transcript = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + file);
    const Transcript& t = game.transcript;
    std::vector<KeyEvent> script;
    for (const TranscriptKey& key : t.keys) {
        script.push_back(key.event);
        game.keys += key.bytes;
    }
    const GameRun run = play(t.seed, std::stoi(t.debug_bytes.value()), script);
    EXPECT_EQ(run.waits.size(), t.waits.size());
    for (std::size_t i = 0; i < t.waits.size() && i < run.waits.size(); ++i) {
        EXPECT_EQ(compare_screen(run.waits[i], t.waits[i]), "") << "wait " << i + 1;
        game.waits.push_back(rows_of(t.waits[i], run.waits[i]));
    }
    game.menus = run.menus;
    game.final_screen = rows_of(t.final_screen, run.final_screen);
    return game;
}

// The rows of `now` beside which the status panel stands: when its first line is on
// row 1 at column 45, each row whose text from column 45 begins as a line of the panel
// (or of the counts under it) does, with a blank before it.
std::vector<bool> panel_rows(const Rows& now) {
    static const std::regex line(
        R"((Fan loyalty: |\d+ hours \d+ minutes left|Current (game rating|ZOLM version|date): )"
        R"(|Bugs: REL:|\d+\\\d+ (found|false)\.|\d+ (minor|major|global) (RFE's|bugs) are known\.).*)");
    std::vector<bool> rows(kRows, false);
    if (!now[0].substr(44).starts_with("Fan loyalty: ")) return rows;
    for (std::size_t row = 0; row < kRows; ++row)
        rows[row] = now[row][43] == ' ' && std::regex_match(now[row].substr(44), line);
    return rows;
}

// What the line mode says of `now` after `before`: the lines that changed and are not
// blank, trailing blanks cut, the menus' and messages' first (beside the panel, a row's
// part left of it), then the panel's from its edge; the marked entry; an empty line
// when anything was said.
std::string said(const Rows& before, const Rows& now, const std::optional<ShownMenu>& menu) {
    std::string text, panel;
    const std::vector<bool> beside = panel_rows(now);
    for (std::size_t row = 0; row < kRows; ++row) {
        const std::size_t edge = beside[row] ? 44 : kColumns;
        const std::string left = trimmed(now[row].substr(0, edge));
        if (now[row].substr(0, edge) != before[row].substr(0, edge) && !left.empty())
            text += left + "\n";
        if (beside[row] && now[row].substr(44) != before[row].substr(44))
            panel += trimmed(now[row].substr(44)) + "\n";
    }
    text += panel;
    if (menu && menu->marked >= 1)
        text += "> " + trimmed(menu->entries[static_cast<std::size_t>(menu->marked - 1)]) + "\n";
    return text.empty() ? text : text + "\n";
}

Rows blank_rows() {
    Rows rows;
    rows.fill(std::string(kColumns, ' '));
    return rows;
}

// The whole text of a game played in the line mode: one frame per wait, the whole
// screen again where `whole_before(i)` holds for wait i, and the last screen's frame.
// `menus` false: as a record plays, when no menu waits for the keys typed.
template <typename WholeBefore>
std::string game_text(const Game& game, WholeBefore whole_before, bool menus = true) {
    std::string text;
    Rows shown = blank_rows();
    const std::optional<ShownMenu> none;
    for (std::size_t i = 0; i < game.waits.size(); ++i) {
        const std::optional<ShownMenu>& menu = menus ? game.menus[i] : none;
        text += said(shown, game.waits[i], menu);
        if (whole_before(i)) text += said(blank_rows(), game.waits[i], menu);
        shown = game.waits[i];
    }
    return text + said(shown, game.final_screen, none);
}

std::string game_text(const Game& game, bool menus = true) {
    return game_text(game, [](std::size_t) { return false; }, menus);
}

// Ctrl+L before every third key.
bool third(std::size_t wait) { return wait % 3 == 1; }

std::string with_whole_screen_keys(const Game& game) {
    std::string typed;
    for (std::size_t i = 0; i < game.transcript.keys.size(); ++i) {
        if (third(i)) typed += kWholeScreen;
        typed += game.transcript.keys[i].bytes;
    }
    return typed;
}

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The line after which `expected` and `actual` part, for a failure message.
std::string first_difference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t line = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    return "at byte " + std::to_string(at) + "\nexpected: " + expected.substr(from, 200) +
           "\nactual:   " + actual.substr(from, 200);
}

::testing::AssertionResult same_text(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first_difference(expected, actual);
}

class LinesPiped : public ::testing::TestWithParam<const char*> {};

// Keys from a file, lines into a file: the whole game's text, exactly.
TEST_P(LinesPiped, EachKeyGivesTheLinesThatChanged) {
    const Game game = load_game(GetParam());
    const std::string seed = std::to_string(game.transcript.seed);
    TmuxPane pane("./zolm --lines --seed " + seed + " < keys > out 2> err\necho $? > status\n",
                  *game.transcript.debug_bytes, {{"keys", game.keys}});
    EXPECT_EQ(pane.exit_status(), game.transcript.exit_status);
    const std::string out = pane.file("out");
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_TRUE(same_text(game_text(game), out));
    EXPECT_EQ(pane.file("err"), "");
}

// Ctrl+L says the whole screen and is not recorded: the record is the one the terminal
// build makes of the same game, and replays there byte for byte as that game played.
// A record played in the line mode says its rows as it goes.
TEST_P(LinesPiped, TheWholeScreenKeyAndARecordThatReplaysInTheTerminalBuild) {
    const Game game = load_game(GetParam());
    const std::string seed = std::to_string(game.transcript.seed);
    TmuxPane pane("./zolm --lines --seed " + seed + " --record lines.rec < typed > lines.out\n"
                  "./zolm --seed " + seed + " --record screen.rec < keys > screen.out\n"
                  "./zolm --replay lines.rec < /dev/null > replay.out\n"
                  "./zolm --lines --replay lines.rec < /dev/null > lines-replay.out\n"
                  "echo $? > status\n",
                  *game.transcript.debug_bytes,
                  {{"keys", game.keys}, {"typed", with_whole_screen_keys(game)}});
    EXPECT_EQ(pane.exit_status(), game.transcript.exit_status);
    EXPECT_TRUE(same_text(game_text(game, third), pane.file("lines.out")));
    EXPECT_FALSE(pane.file("lines.rec").empty());
    EXPECT_EQ(pane.file("lines.rec"), pane.file("screen.rec"));
    EXPECT_FALSE(pane.file("screen.out").empty());
    EXPECT_EQ(pane.file("replay.out"), pane.file("screen.out"));
    EXPECT_TRUE(same_text(game_text(game, false), pane.file("lines-replay.out")));
}

INSTANTIATE_TEST_SUITE_P(Golden, LinesPiped, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

class LinesInTerminal : public ::testing::TestWithParam<const char*> {};

// Typed key by key into a terminal that says it is dumb and is smaller than the game's
// screen, as a braille display's might be: after each key, exactly that key's frame,
// with the terminal's own line ends; the terminal's modes as they were, after.
TEST_P(LinesInTerminal, EachKeyGivesTheLinesThatChanged) {
    const Game game = load_game(GetParam());
    TmuxPane pane("while [ ! -e go ]; do sleep 0.01; done\nstty -g > before\n"
                  "TERM=dumb ./zolm --lines --seed " + std::to_string(game.transcript.seed) +
                      "\ns=$?\nstty -g > after\necho $s > status\n",
                  *game.transcript.debug_bytes);
    pane.resize(40, 12);
    pane.write_file("go", "");

    std::string expected;
    Rows shown = blank_rows();
    auto reaches = [&](const std::string& text) {
        std::string out;
        TmuxPane::eventually([&] {
            out = pane.file("output");
            return without_cr(out).size() >= text.size();
        });
        EXPECT_EQ(out.find('\x1b'), std::string::npos);
        return same_text(text, without_cr(out));
    };
    for (std::size_t i = 0; i < game.waits.size(); ++i) {
        expected += said(shown, game.waits[i], game.menus[i]);
        ASSERT_TRUE(reaches(expected)) << "wait " << i + 1;
        if (third(i)) {
            pane.send_bytes(std::string(1, kWholeScreen));
            expected += said(blank_rows(), game.waits[i], game.menus[i]);
            ASSERT_TRUE(reaches(expected)) << "whole screen at wait " << i + 1;
        }
        shown = game.waits[i];
        pane.send_bytes(game.transcript.keys[i].bytes);
    }
    EXPECT_EQ(pane.exit_status(), game.transcript.exit_status);
    EXPECT_TRUE(reaches(expected + said(shown, game.final_screen, std::nullopt)));
    EXPECT_NE(pane.file("output").find("\r\n"), std::string::npos) << "the terminal's line ends";
    EXPECT_EQ(pane.file("before"), pane.file("after"));
}

// A game played in-process, as the line mode says it: each wait's frame, then the last
// screen's.
std::string text_of(const GameRun& run) {
    std::string text;
    Rows shown = blank_rows();
    for (std::size_t i = 0; i < run.waits.size(); ++i) {
        text += said(shown, rows_of(run.waits[i]), run.menus[i]);
        shown = rows_of(run.waits[i]);
    }
    return text + said(shown, rows_of(run.final_screen), std::nullopt);
}

// Ctrl-C and the end of the keys end the game as they always do: "^C" is the last
// row said, and the status is 255.
TEST(Lines, CtrlCAndTheEndOfTheKeys) {
    for (const std::string typed : {"c", "cx\x03", "cx\x0c\x03"}) {
        const GameRun model = play(3, 0, keys(typed.substr(0, typed.find_first_of("\x03\x0c"))));
        TmuxPane pane("./zolm --lines --seed 3 < keys > out\necho $? > status\n", "0\n",
                      {{"keys", typed}});
        EXPECT_EQ(pane.exit_status(), 255);
        std::string expected = text_of(model);
        if (typed.find('\x0c') != std::string::npos) {
            // The whole screen at the menu, before Ctrl-C.
            const std::size_t last = model.waits.size() - 1;
            const std::size_t end = expected.size() -
                said(rows_of(model.waits[last]), rows_of(model.final_screen), std::nullopt).size();
            expected.insert(end, said(blank_rows(), rows_of(model.waits[last]), model.menus[last]));
        }
        EXPECT_TRUE(same_text(expected, pane.file("out"))) << typed.size();
        EXPECT_NE(expected.find("^C"), std::string::npos);
    }
}

// A record watched in the line mode says each screen as it comes, as a replay does,
// and after each the viewer's line, which says where the watching is.
TEST(Lines, ARecordWatched) {
    const Game game = load_game("first-screens.txt");
    std::string record = "zolm-record 1\nseed " + std::to_string(game.transcript.seed) +
                         "\ndebug " + std::to_string(std::stoi(*game.transcript.debug_bytes)) +
                         "\n";
    for (const TranscriptKey& key : game.transcript.keys) {
        record += "key " + std::to_string(key.event.codes[0]);
        if (key.event.count == 2) record += " " + std::to_string(key.event.codes[1]);
        record += "\n";
    }
    // The keyboard stays open while the record plays, and types nothing until the
    // viewer stands at the record's end, where q leaves.
    TmuxPane pane("mkfifo keys\nsleep 30 > keys &\n./zolm --lines --watch game.rec < keys > out\n"
                  "echo $? > status\nkill $!\n",
                  "0\n", {{"game.rec", record}});
    const std::string keys = std::to_string(game.transcript.keys.size());
    const std::string last = "key " + keys + " of " + keys;
    EXPECT_TRUE(TmuxPane::eventually([&] {
        return pane.file("out").find(last) != std::string::npos &&
               pane.file("out").ends_with(", paused at the end: q leaves\n\n");
    })) << pane.file("out");
    pane.write_file("keys", "q");
    EXPECT_EQ(pane.exit_status(), game.transcript.exit_status);
    const std::string out = pane.file("out");
    const std::regex viewer_line("key [0-9]+ of " + keys + "[^\n]*\n\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), viewer_line),
                            std::sregex_iterator()),
              static_cast<std::ptrdiff_t>(game.transcript.keys.size() + 1));
    EXPECT_TRUE(same_text(game_text(game, false), std::regex_replace(out, viewer_line, "")));
}

// Suspended and continued in a job-control shell: the whole screen again on coming
// back, the game taking keys again, the terminal's modes as they were all along.
TEST(Lines, SuspendAndResumeInAJobControlShell) {
    const GameRun menu = play(3, 0, keys("cx"));
    const std::size_t day = menu.waits.size() - 1;
    const std::string whole = said(blank_rows(), rows_of(menu.waits[day]), menu.menus[day]);
    TmuxPane pane("PS1='$ ' exec sh -i");
    ASSERT_TRUE(pane.shows("$"));
    pane.send_bytes("stty -g > before\r./zolm --lines --seed 3\r");
    auto output_ends_with = [&](const std::string& text) {
        return TmuxPane::eventually(
            [&] { return without_cr(pane.file("output")).ends_with(text); });
    };
    ASSERT_TRUE(pane.shows("G(r)ay"));
    pane.send_bytes("cx");
    ASSERT_TRUE(output_ends_with("> Program\n\n"));
    const int pid = pane.game_pid();

    pane.send_bytes("\x1a");
    ASSERT_TRUE(pane.shows("Stopped"));
    pane.send_bytes("stty -g > during\rfg\r");
    EXPECT_TRUE(output_ends_with(whole));

    pane.send_bytes("2");  // the game takes keys again
    EXPECT_TRUE(output_ends_with("> Internet\n> Internet\n\n"));
    const GameRun moved = play(3, 0, keys("cx2"));
    const std::string interrupted =
        said(rows_of(moved.waits.back()), rows_of(moved.final_screen), std::nullopt);
    ASSERT_NE(interrupted.find("^C"), std::string::npos);
    pane.send_bytes("\x03");
    ASSERT_TRUE(TmuxPane::eventually([&] { return !process_alive(pid); }));
    EXPECT_TRUE(TmuxPane::eventually([&] {
        return without_cr(pane.file("output")).find("> Internet\n\n" + interrupted) !=
               std::string::npos;
    }));
    pane.send_bytes("s=$?; stty -g > after; echo $s > status\r");
    EXPECT_EQ(pane.exit_status(), 255);
    EXPECT_EQ(pane.file("output").find('\x1b', pane.file("output").find("--seed 3")),
              std::string::npos);
    EXPECT_FALSE(pane.file("before").empty());
    EXPECT_EQ(pane.file("during"), pane.file("before"));
    EXPECT_EQ(pane.file("after"), pane.file("before"));
}

INSTANTIATE_TEST_SUITE_P(Golden, LinesInTerminal, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

}  // namespace
}  // namespace zolm::test
