// Watching in a real terminal: the viewer's keys (pause, speed, a day on and back, a
// key back, either end, play on from here, leave), the terminal's title and the line
// below the game's screen while watching and after, and a record's warning said again
// once the terminal is the shell's.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include "app/game_history.hpp"
#include "app/seek.hpp"
#include "e2e/tmux_pane.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

const std::string kShellTitle = "the shell title";

std::string record_text(const Record& record, std::size_t keys) {
    std::string text = record_header(record.seed, record.debug_value);
    for (std::size_t i = 0; i < keys && i < record.keys.size(); ++i)
        text += record_key_line(record.keys[i]);
    return text;
}

std::string watch_script(const std::string& args) {
    return "printf '\\033]2;" + kShellTitle + "\\007'\n./zolm " + args + "\necho $? > status\n";
}

::testing::AssertionResult shows_screen(TmuxPane& pane, const Screen& model) {
    const std::string diff = pane.wait_for_screen(expected_from(model));
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

::testing::AssertionResult titled(TmuxPane& pane, const std::string& title) {
    if (TmuxPane::eventually([&] { return pane.title() == title; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "title '" << pane.title() << "', not '" << title << "'";
}

std::string title_at(std::size_t key, std::size_t day, const char* rest) {
    return "zolm watching days.rec: key " + std::to_string(key) + " of 108" +
           (day > 0 ? ", day " + std::to_string(day) : std::string()) + ", " + rest;
}

// Twenty days of thinking and testing: paused at its start, then on by days and keys.
TEST(WatchE2e, ViewerKeysThenPlayOnAndTheTitleComesBack) {
    const Transcript t = reference("days.txt");
    const Record record = record_of(t);
    const GameHistory history = history_of(record);
    ASSERT_EQ(history.keys, 108U);
    TmuxPane pane(watch_script("--watch days.rec --record whole.rec"), "0\n",
                  {{"days.rec", record_text(record, record.keys.size())}});
    ASSERT_TRUE(shows_screen(pane, seek(record, 0).screen));
    pane.send_bytes(" ");
    // Paused within the first keys; from here on, nothing moves unless a key says so.
    ASSERT_TRUE(TmuxPane::eventually([&] { return pane.title().ends_with(", x1, paused"); }))
        << pane.title();
    const std::size_t at = std::stoul(pane.title().substr(pane.title().find("key ") + 4));
    ASSERT_LT(at, history.days[1].key) << "paused on the first day";
    const std::size_t day = at >= history.days[0].key ? 1 : 0;
    ASSERT_TRUE(titled(pane, title_at(at, day, "x1, paused")));
    ASSERT_TRUE(shows_screen(pane, seek(record, at).screen));

    pane.send_bytes("++");
    ASSERT_TRUE(titled(pane, title_at(at, day, "x4, paused")));
    pane.send_bytes("-");
    ASSERT_TRUE(titled(pane, title_at(at, day, "x2, paused")));

    // ] twice: two mornings on, a night's screen.
    pane.send_bytes("]]");
    std::size_t next = 0;
    while (history.days[next].key <= at) ++next;
    const std::size_t third = history.days[next + 1].key;
    ASSERT_TRUE(titled(pane, title_at(third, next + 2, "x2, paused")));
    ASSERT_TRUE(shows_screen(pane, seek(record, third).screen));
    EXPECT_EQ(compare_screen(seek(record, third).screen, t.waits[third]), "");
    // Left: the last screen of the day before; [ its morning.
    pane.send_bytes("\x1b[D");
    ASSERT_TRUE(titled(pane, title_at(third - 1, next + 1, "x2, paused")));
    ASSERT_TRUE(shows_screen(pane, seek(record, third - 1).screen));
    pane.send_bytes("[");
    const std::size_t second = history.days[next].key;
    ASSERT_TRUE(titled(pane, title_at(second, next + 1, "x2, paused")));
    ASSERT_TRUE(shows_screen(pane, seek(record, second).screen));

    // Play on from here: the title is the shell's again, and the keyboard plays the
    // transcript's own keys from here to its end.
    pane.send_bytes("p");
    ASSERT_TRUE(titled(pane, kShellTitle));
    std::string typed;
    for (std::size_t i = second; i < t.keys.size(); ++i) typed += t.keys[i].bytes;
    pane.send_bytes(typed);
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_EQ(pane.title(), kShellTitle);
    EXPECT_EQ(pane.file("whole.rec"), record_text(record, record.keys.size()));
}

// The last row of the pane's text, where the viewer's line goes.
std::string row_26(TmuxPane& pane) {
    const std::string text = pane.text() + "\n";
    std::size_t start = 0;
    for (int row = 1; row < kRows + 1 && start != std::string::npos; ++row)
        start = text.find('\n', start) + 1;
    return start == 0 || start >= text.size() ? "" : text.substr(start, text.find('\n', start) - start);
}

::testing::AssertionResult says(TmuxPane& pane, const std::string& line) {
    if (TmuxPane::eventually([&] { return row_26(pane) == line; }) &&
        TmuxPane::eventually([&] { return pane.title() == "zolm watching days.rec: " + line; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row 26 '" << row_26(pane) << "', title '"
                                         << pane.title() << "', not '" << line << "'";
}

// At x16 the 108 keys take under 2 s; at x1 they would take 27 s. At the end, where
// the game is over, the viewer stays on its last screen until q.
TEST(WatchE2e, PlusSpeedsTheWatchingUpToTheEndWhereQLeaves) {
    const Record record = record_of(reference("days.txt"));
    TmuxPane pane(watch_script("--watch days.rec"), "0\n",
                  {{"days.rec", record_text(record, record.keys.size())}});
    ASSERT_TRUE(TmuxPane::eventually([&] { return pane.title().starts_with("zolm watching"); }));
    const auto start = std::chrono::steady_clock::now();
    pane.send_bytes("++++");
    const std::string days = std::to_string(history_of(record).days.size());
    ASSERT_TRUE(titled(pane, "zolm watching days.rec: key 108 of 108, day " + days +
                                 ", x16, paused at the end: q leaves"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 12s);
    EXPECT_TRUE(shows_screen(pane, seek(record, record.keys.size()).screen));
    pane.send_bytes("p");  // the game is over: nothing to play on
    pane.send_bytes("q");
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_EQ(pane.title(), kShellTitle);
    EXPECT_TRUE(shows_screen(pane, seek(record, record.keys.size()).screen));
}

// With a row below the game's 25 the viewer's line is there, as in the title. A record
// that stops before the game's end: End, Left, Home, End, and p plays on from there.
TEST(WatchE2e, TheLineBelowTheScreenAndBothEndsOfARecord) {
    const Transcript t = reference("days.txt");
    const Record record = record_of(t);
    constexpr std::size_t kCut = 60;
    TmuxPane pane(watch_script("--watch days.rec"), "0\n", {{"days.rec", record_text(record, kCut)}});
    pane.resize(kColumns, kRows + 1);
    pane.send_bytes(" ");
    ASSERT_TRUE(TmuxPane::eventually([&] { return row_26(pane).ends_with(", x1, paused"); }))
        << row_26(pane);
    ASSERT_TRUE(says(pane, row_26(pane)));

    const GameHistory history = history_of(Record{record.seed, record.debug_value,
                                                  {record.keys.begin(), record.keys.begin() + kCut}});
    const std::string day = ", day " + std::to_string(history.days.size());
    pane.send_bytes("\x1b[F");  // End
    ASSERT_TRUE(says(pane, "key 60 of 60" + day + ", x1, paused at the end: p plays on, q leaves"));
    ASSERT_TRUE(shows_screen(pane, seek(record, kCut).screen));
    pane.send_bytes("\x1b[D");  // Left
    ASSERT_TRUE(says(pane, "key 59 of 60" + day + ", x1, paused"));
    ASSERT_TRUE(shows_screen(pane, seek(record, kCut - 1).screen));
    pane.send_bytes("\x1b[H");  // Home
    ASSERT_TRUE(says(pane, "key 0 of 60, x1, paused"));
    ASSERT_TRUE(shows_screen(pane, seek(record, 0).screen));
    pane.send_bytes("\x1b[F");
    ASSERT_TRUE(says(pane, "key 60 of 60" + day + ", x1, paused at the end: p plays on, q leaves"));

    // Played on: the line goes with the title, and the keyboard plays the rest.
    pane.send_bytes("p");
    ASSERT_TRUE(titled(pane, kShellTitle));
    EXPECT_TRUE(TmuxPane::eventually([&] { return row_26(pane).empty(); })) << row_26(pane);
    std::string typed;
    for (std::size_t i = kCut; i < t.keys.size(); ++i) typed += t.keys[i].bytes;
    pane.send_bytes(typed);
    EXPECT_EQ(pane.exit_status(), 0);
    EXPECT_TRUE(shows_screen(pane, seek(record, record.keys.size()).screen));
}

// A crash while watching gives the terminal its own title back, as every other way
// out does.
TEST(WatchE2e, ACrashWhileWatchingGivesTheTitleBack) {
    const Record record = record_of(reference("days.txt"));
    for (const int crash : {SIGSEGV, SIGABRT}) {
        TmuxPane pane("ulimit -c 0\n" + watch_script("--watch days.rec"), "0\n",
                      {{"days.rec", record_text(record, record.keys.size())}});
        ASSERT_TRUE(
            TmuxPane::eventually([&] { return pane.title().starts_with("zolm watching"); }));
        ::kill(pane.game_pid(), crash);
        EXPECT_EQ(pane.exit_status(), 128 + crash);
        EXPECT_TRUE(titled(pane, kShellTitle)) << strsignal(crash);
    }
}

// A record cut in its last line: the warning, drawn over by the game, comes again
// under the game's last screen.
TEST(WatchE2e, ARecordsWarningIsSaidAgainAfterTheGame) {
    const Record record = record_of(reference("first-screens.txt"));
    const std::string cut = record_text(record, record.keys.size() - 1) + "key 12";
    TmuxPane pane(watch_script("--replay cut.rec"), "0\n", {{"cut.rec", cut}});
    const std::string warning =
        "zolm: record file 'cut.rec', line " + std::to_string(record.keys.size() + 3) +
        ": cut off in the middle (no line end) and left out; the replay ends after " +
        std::to_string(record.keys.size() - 1) + " keys";
    ASSERT_TRUE(shows_screen(pane, seek(record, record.keys.size() - 1).screen));
    pane.send_bytes(record.keys.back().count == 1
                        ? std::string(1, static_cast<char>(record.keys.back().codes[0]))
                        : std::string());
    EXPECT_EQ(pane.exit_status(), 0);
    std::string text = pane.text();  // the warning wraps at the 80th column
    std::erase(text, '\n');
    const std::size_t said = text.find(warning);
    ASSERT_NE(said, std::string::npos) << text;
    EXPECT_EQ(text.find(warning, said + 1), std::string::npos) << "once on the screen";
    // Under the game's last screen: after the last line with something on it.
    const Screen last = seek(record, record.keys.size()).screen;
    std::string last_line;
    for (int row = 1; row <= kRows; ++row) {
        std::string line;
        for (int column = 1; column <= kColumns; ++column) line += last.at(column, row).ch;
        if (line.find_first_not_of(' ') != std::string::npos)
            last_line = line.substr(0, line.find_last_not_of(' ') + 1);
    }
    ASSERT_FALSE(last_line.empty());
    const std::size_t drawn = text.find(last_line);
    ASSERT_NE(drawn, std::string::npos) << text;
    EXPECT_LT(drawn, said) << text;
}

}  // namespace
}  // namespace zolm::test
