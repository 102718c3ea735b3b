// The console model: wrap and scroll, cursor bounds, colours, integers and keys.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/scripted_backend.hpp"

namespace zolm::test {
namespace {

// Writes through a Console and reads the result back from screen(), where columns run from 1 to 80
// and rows from 1 to 25. The drawing tests need no backend. The key tests attach a scripted one,
// whose events feed read_key and whose waits() holds the screen as it stood at each wait, so a
// test can count waits as well as see what was shown. Row text is compared without trailing
// blanks, so an empty row reads as "".
std::string row_of(const Console& c, int row) { return row_text(c.screen(), row); }

TEST(Console, WritingPastColumn80WrapsToTheNextRow) {
    Console c;
    c.goto_xy(1, 3);
    c.write_text(std::string(80, 'a'));
    EXPECT_EQ(c.screen().cursor_column, 1);
    EXPECT_EQ(c.screen().cursor_row, 4);
    c.end_line();  // the wrap already moved on: this leaves row 4 empty
    c.write_text("b");
    EXPECT_EQ(row_of(c, 3), std::string(80, 'a'));
    EXPECT_EQ(row_of(c, 4), "");
    EXPECT_EQ(row_of(c, 5), "b");

    // Columns 78, 79 and 80 take "wxy" and the wrap puts "z" in column 1 of row 8; a write is
    // split, not moved whole to the next row.
    c.goto_xy(78, 7);
    c.write_text("wxyz");
    EXPECT_EQ(row_of(c, 7), std::string(77, ' ') + "wxy");
    EXPECT_EQ(row_of(c, 8), "z");
}

TEST(Console, EndLineOnTheLastRowScrollsInTheCurrentColour) {
    Console c;
    c.set_text_color(2);
    c.write_text("top");
    c.goto_xy(1, 2);
    c.write_text("second");
    c.goto_xy(5, 25);
    c.write_text("bottom");
    // The colour changes just before the scroll, so cells that moved up (still 2) can be told from
    // the row the scroll adds (4).
    c.set_text_color(4);
    c.end_line();
    EXPECT_EQ(c.screen().cursor_column, 1);
    EXPECT_EQ(c.screen().cursor_row, 25);
    EXPECT_EQ(row_of(c, 1), "second");
    EXPECT_EQ(row_of(c, 24), "    bottom");
    EXPECT_EQ(row_of(c, 25), "");
    EXPECT_EQ(c.screen().at(1, 1).color, 2);
    EXPECT_EQ(c.screen().at(80, 25).color, 4);
}

TEST(Console, ACharacterInTheBottomRightCellScrolls) {
    Console c;
    c.write_text("gone");
    c.goto_xy(80, 25);
    // Filling column 80 wraps at once, and on row 25 that wrap is a scroll, so the character is
    // found on row 24.
    c.write_char('!');
    EXPECT_EQ(c.screen().cursor_column, 1);
    EXPECT_EQ(c.screen().cursor_row, 25);
    EXPECT_EQ(row_of(c, 1), "");
    EXPECT_EQ(row_of(c, 24), std::string(79, ' ') + "!");
    EXPECT_EQ(row_of(c, 25), "");
}

TEST(Console, GotoOutsideTheScreenLeavesTheCursor) {
    struct Case {
        int column, row;
        int want_column, want_row;
    };
    // A goto with one bad coordinate is dropped whole, not clamped: {81, 5} leaves row 10 as well
    // as column 10. The last two cases are the corners that are still accepted.
    const Case cases[] = {
        {81, 5, 10, 10}, {0, 5, 10, 10}, {1, 26, 10, 10}, {1, 0, 10, 10},
        {-1, -1, 10, 10}, {80, 25, 80, 25}, {1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        Console c;
        c.goto_xy(10, 10);
        c.goto_xy(k.column, k.row);
        EXPECT_EQ(c.screen().cursor_column, k.want_column) << k.column << "," << k.row;
        EXPECT_EQ(c.screen().cursor_row, k.want_row) << k.column << "," << k.row;
    }
}

TEST(Console, ClearScreenBlanksInTheCurrentColourAndHomesTheCursor) {
    Console c;
    c.write_text("old");
    c.set_text_color(3);
    c.goto_xy(40, 12);
    c.clear_screen();
    EXPECT_EQ(c.screen().cursor_column, 1);
    EXPECT_EQ(c.screen().cursor_row, 1);
    // Colour has to be read cell by cell, as row text would not show it. ASSERT stops at the first
    // wrong cell instead of reporting the whole screen.
    for (const Cell& cell : c.screen().cells) {
        ASSERT_EQ(cell.ch, ' ');
        ASSERT_EQ(cell.color, 3);
    }
}

TEST(Console, TextKeepsTheColourItWasWrittenIn) {
    Console c;
    EXPECT_EQ(c.text_color(), kDefaultColor);
    c.write_text("a");
    c.set_text_color(14);
    c.write_text("b");
    EXPECT_EQ(c.screen().at(1, 1).color, kDefaultColor);
    EXPECT_EQ(c.screen().at(2, 1).color, 14);
}

TEST(Console, IntegersInTheFewestCharacters) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-45, "-45"},
        {static_cast<std::uint16_t>(-1), "65535"},  // an unsigned 16-bit field, never -1
        {static_cast<std::uint8_t>(255), "255"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& k : cases) {
        Console c;
        c.write_integer(k.n);
        EXPECT_EQ(row_of(c, 1), k.text);
        // The cursor stands just after the text: "-45" is three characters and leaves it in column
        // 4.
        EXPECT_EQ(c.screen().cursor_column, static_cast<int>(std::string(k.text).size()) + 1);
    }
}

// Counts the waits and the calls that a scripted backend cannot show.
class RecordingBackend : public ScriptedBackend {
public:
    using ScriptedBackend::ScriptedBackend;
    void show(const Screen& screen) override {
        ++shows;
        ScriptedBackend::show(screen);
    }
    void discard_keys() override { ++discards; }
    int shows = 0;
    int discards = 0;
};

// Five reads take three events. An extended key gives 0 and holds its scan code for the next read,
// which must return it before asking the backend again; otherwise 80 would be lost or 'x' would
// come too early.
TEST(Console, AnExtendedKeyYieldsZeroThenItsScanCodeWithoutASecondWait) {
    ScriptedBackend backend({KeyEvent::extended(80), KeyEvent::key('x'), KeyEvent::extended(72)});
    Console c;
    c.attach(&backend);
    EXPECT_EQ(c.read_key(), 0);
    EXPECT_EQ(backend.waits().size(), 1u);
    EXPECT_EQ(c.read_key(), 80);
    EXPECT_EQ(backend.waits().size(), 1u);
    EXPECT_EQ(c.read_key(), 'x');
    EXPECT_EQ(c.read_key(), 0);
    EXPECT_EQ(c.read_key(), 72);
    EXPECT_EQ(backend.waits().size(), 3u);
}

TEST(Console, TheScreenIsShownAtEveryWaitWithTheCursor) {
    ScriptedBackend backend(keys("a"));
    Console c;
    c.attach(&backend);
    c.goto_xy(7, 9);
    c.write_text("shown");
    c.read_key();
    ASSERT_EQ(backend.waits().size(), 1u);
    EXPECT_EQ(row_text(backend.waits()[0], 9), "      shown");
    EXPECT_EQ(backend.waits()[0].cursor_column, 12);
    EXPECT_EQ(backend.waits()[0].cursor_row, 9);
}

TEST(Console, AnInterruptWritesCaretCAndALineEndThenEndsWith255) {
    RecordingBackend backend({KeyEvent::interrupt()});
    Console c;
    c.attach(&backend);
    c.goto_xy(5, 3);
    c.write_text("wait:");
    try {
        c.read_key();
        // FAIL returns from the test, so the checks below run only after the throw.
        FAIL() << "read_key returned after an interrupt";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 255);
        EXPECT_EQ(end.signal, 0);
    }
    // The text starts in column 5, so "^C" lands in columns 10 and 11, right at the cursor, before
    // the line end moves to row 4.
    EXPECT_EQ(row_of(c, 3), "    wait:^C");
    EXPECT_EQ(c.screen().cursor_column, 1);
    EXPECT_EQ(c.screen().cursor_row, 4);
    EXPECT_EQ(backend.discards, 1);
    EXPECT_GE(backend.shows, 1);
    // The caller gets no chance to draw after the throw, so the last screen shown must already
    // hold the "^C".
    EXPECT_EQ(row_text(backend.last_screen(), 3), "    wait:^C");
}

TEST(Console, AnInterruptOnTheLastRowScrolls) {
    ScriptedBackend backend({});  // end of input is an interrupt too
    Console c;
    c.attach(&backend);
    c.goto_xy(1, 25);
    c.write_text("last");
    EXPECT_THROW(c.read_key(), ProgramEnd);
    // The line end after "^C" scrolls on row 25, which lifts the finished text to row 24.
    EXPECT_EQ(row_of(c, 24), "last^C");
    EXPECT_EQ(row_of(c, 25), "");
    EXPECT_EQ(c.screen().cursor_row, 25);
}

TEST(TimedWait, ABackendWithoutOneWaitsForTheNextKey) {
    ScriptedBackend scripted(keys("q"));
    TimedBackend& backend = scripted;
    // Even with a timeout of 0 ms the scripted key comes back, not an empty optional.
    const std::optional<KeyEvent> key = backend.wait_key_for(Screen{}, std::chrono::milliseconds(0));
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->is_key('q'));
}

}  // namespace
}  // namespace zolm::test
