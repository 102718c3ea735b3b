// The console backend on a console double: the modes and code pages it sets and gives
// back on every way out, escape sequences or cells, the window's size, pipes and files,
// an output that fails, the line below the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "ansi/renderer.hpp"
#include "support/fake_console.hpp"
#include "lines/screen_change.hpp"
#include "windows/console_backend.hpp"

namespace zolm::test {
namespace {

using namespace console_mode;
using namespace std::chrono_literals;
using Drawing = ConsoleBackend::Drawing;

// The cursor goes on the first character of the text, not behind its last: with_text(30, 12, ...)
// leaves it at column 30 of row 12.
Screen with_text(int column, int row, const std::string& text, std::uint8_t color = 7) {
    Screen screen;
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(column + static_cast<int>(i), row) = Cell{text[i], color};
    screen.cursor_column = column;
    screen.cursor_row = row;
    return screen;
}

// Compares both modes, both code pages and the title with the values the console double starts
// with. The test calls it while the backend still exists when the window is closed, and after its
// destruction for the other ways out.
void expect_given_back(const FakeConsole& console, const std::string& way) {
    EXPECT_EQ(console.in_mode, FakeConsole::kInputMode) << way;
    EXPECT_EQ(console.out_mode, FakeConsole::kOutputMode) << way;
    EXPECT_EQ(console.in_code_page, FakeConsole::kCodePage) << way;
    EXPECT_EQ(console.out_code_page, FakeConsole::kCodePage) << way;
    EXPECT_EQ(console.console_title, "Command Prompt") << way;
}

// While the game runs: every key a record, UTF-8 both ways, the title the game's.
TEST(ConsoleBackend, ModesAndCodePagesComeBackOnEveryWayOut) {
    enum class Way { End, CtrlC, CtrlBreak, WindowClosed };
    // Three kinds of console times four ways out make twelve runs, each with a console and backend
    // of its own, so nothing left over from one can hide a fault in the next.
    for (Escapes escapes : {Escapes::Read, Escapes::Ignored, Escapes::Refused}) {
        for (Way way : {Way::End, Way::CtrlC, Way::CtrlBreak, Way::WindowClosed}) {
            const std::string name = "way " + std::to_string(static_cast<int>(way)) +
                                     ", escapes " + std::to_string(static_cast<int>(escapes));
            FakeConsole console({.escapes = escapes});
            {
                // The backend lives only in this inner block. Its destructor has to run before the
                // checks that follow the block, while the console outlives it to be looked at.
                ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
                // The handler is in place as soon as the constructor is done, and empty again once
                // the backend is destroyed.
                ASSERT_TRUE(console.armed) << name;
                backend.set_title("zolm: watching");
                EXPECT_EQ(console.in_mode, kWindowInput) << name;
                EXPECT_EQ(console.in_code_page, kUtf8CodePage) << name;
                EXPECT_EQ(console.out_code_page, kUtf8CodePage) << name;
                EXPECT_EQ(console.console_title, "zolm: watching") << name;
                // The input mode is kWindowInput and nothing else, so Ctrl-C arrives as a key in
                // the queue. Ctrl+Break has a call of its own, yet both must come out of wait_key
                // as the same Interrupt event.
                if (way == Way::CtrlC) console.type(KeyEvent::interrupt());
                if (way == Way::CtrlBreak) console.press_ctrl_break();
                if (way == Way::WindowClosed) {
                    console.armed();  // what closing the window runs, on its own thread
                    // Everything must be back by the time the handler returns, because Windows may
                    // end the process then without running a destructor.
                    expect_given_back(console, name + ", before unwinding");
                    // This leaves the block as well, so the backend is destroyed here, but the two
                    // checks after the block are passed over for this way.
                    continue;
                }
                if (way != Way::End) {
                    // The interrupt is returned as an ordinary key event and not thrown. The
                    // backend is still whole at this point and gives the console back at the end
                    // of the block.
                    EXPECT_EQ(backend.wait_key(with_text(1, 1, "menu")).type,
                              KeyEvent::Type::Interrupt) << name;
                } else {
                    backend.show(with_text(1, 1, "the end"));
                }
            }
            expect_given_back(console, name);
            EXPECT_FALSE(console.armed) << name << ": disarmed";
        }
    }
}

// A console that reads escape sequences gets the renderer's bytes; one that refuses
// the mode, or takes it and writes the escapes as characters, gets its cells.
TEST(ConsoleBackend, EscapeSequencesWhereTheConsoleReadsThemAndCellsElsewhere) {
    const struct {
        Escapes escapes;
        Drawing drawing;
    } cases[] = {{Escapes::Read, Drawing::Bytes},
                 {Escapes::Ignored, Drawing::Cells},
                 {Escapes::Refused, Drawing::Cells}};
    const Screen screen = with_text(30, 12, "Think of new features", 14);
    for (const auto& c : cases) {
        FakeConsole console({.escapes = c.escapes});
        ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
        EXPECT_EQ(backend.drawing(), c.drawing);
        backend.show(screen);
        if (c.drawing == Drawing::Bytes) {
            // The two flags are added to the mode the console already had, and the exact
            // comparison shows that no other bit was touched.
            EXPECT_EQ(console.out_mode, FakeConsole::kOutputMode | kVirtualTerminalProcessing |
                                            kDisableNewlineAutoReturn);
            EXPECT_EQ(compare_shown(console.terminal(), screen), "");
            EXPECT_EQ(console.terminal().errors(), "");
        } else {
            // The Ignored console did accept the new mode, so for it this also means that the mode
            // was taken off again once cells were chosen.
            EXPECT_EQ(console.out_mode, FakeConsole::kOutputMode);
            EXPECT_EQ(console.cells(), screen) << "the probe's characters are cleared too";
        }
    }
}

TEST(ConsoleBackend, CellsKeepTheBackgroundAndWriteOnlyWhatChanged) {
    // The window starts 200 rows down in the console's buffer. Screen positions count from 1 and
    // buffer positions from 0, so row 3 of the picture is buffer row 200 + 3 - 1 = 202.
    FakeConsole console({.escapes = Escapes::Refused, .left = 0, .top = 200});
    std::optional<ConsoleBackend> backend(std::in_place, console, ConsoleBackend::Output::Screen);
    Screen screen = with_text(1, 3, "Current date: 1996.01.28");
    screen.at(1, 1) = Cell{'d', kDefaultColor};
    backend->show(screen);
    EXPECT_EQ(console.cells(), screen) << "the picture at the top of the window";
    // The low four bits of an attribute are the text colour and the next four the background: 0x17
    // is colour 7 on background 1. The default colour below keeps the same background and takes 8,
    // the console's own text colour.
    EXPECT_EQ(console.attributes_at(0, 202), 0x17) << "the game's gray on the blue background";
    EXPECT_EQ(console.attributes_at(0, 200), 0x18) << "the default colour is the console's";

    // Counted after the first drawing, so that the comparisons below see only what the later calls
    // to show write.
    const int writes = console.cell_writes();
    screen.at(15, 3) = Cell{'X', 15};
    backend->show(screen);
    EXPECT_EQ(console.cell_writes(), writes + 1);
    EXPECT_EQ(console.cells(), screen);
    backend->show(screen);
    EXPECT_EQ(console.cell_writes(), writes + 1) << "nothing changed, nothing written";

    // Destroying the backend moves the cursor. The picture's last row with text is row 3, buffer
    // row 202, so the shell goes on at the start of row 203.
    backend.reset();
    EXPECT_EQ(console.cursor_x(), 0);
    EXPECT_EQ(console.cursor_y(), 203) << "the shell goes on below the picture's last row";
}

// Too small a window: the notice, and keys held until it is large enough.
TEST(ConsoleBackend, ASmallWindowShowsTheNoticeAndHoldsTheKeys) {
    for (Escapes escapes : {Escapes::Read, Escapes::Refused}) {
        // Only the width is too small here: 60 columns where 80 are needed.
        FakeConsole console({.escapes = escapes, .columns = 60});
        ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
        const Screen screen = with_text(30, 12, "Program");
        // The key is typed before the window grows, so the wait reads it while the notice is up.
        // It must keep the key, neither dropping it nor returning it early, and hand it over once
        // the picture fits.
        console.type(KeyEvent::key('x'));
        console.resize(80, 24);
        const KeyEvent key = backend.wait_key(screen);
        EXPECT_TRUE(key.is_key('x'));
        ASSERT_GE(console.reads().size(), 2u);
        // The console double keeps the picture it showed at each read, and the first one was taken
        // while the window was still 60 columns wide.
        const Screen& notice = console.reads()[0];
        const std::string expected = "Please make the window at least 80x24.";
        // The final picture is looked up where this drawing puts it: in the terminal fed with
        // bytes, or in the console's cells.
        const Screen shown = escapes == Escapes::Read ? console.terminal().screen() : console.cells();
        EXPECT_EQ(zolm::row_text(notice, 1), expected);
        EXPECT_EQ(zolm::row_text(shown, 12), std::string(29, ' ') + "Program")
            << "drawn once large enough";
        // No single wait may be longer than 200 ms, so a change of size is noticed soon even when
        // no record tells of it.
        for (int timeout : console.timeouts()) {
            EXPECT_GE(timeout, 0) << "measured again while too small";
            EXPECT_LE(timeout, 200);
        }
    }
}

TEST(ConsoleBackend, PipedKeysThenTheirEndAsCtrlC) {
    FakeConsole console({.input_console = false});
    // Four bytes but two keys: 'x', then the three-byte sequence for Down, which comes out as the
    // pair 0 and 80. After them the pipe is at its end, and the third wait reports that as an
    // interrupt.
    console.pipe("x\x1b[B");
    ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
    const Screen screen = with_text(1, 1, "menu");
    EXPECT_TRUE(backend.wait_key(screen).is_key('x'));
    const KeyEvent down = backend.wait_key(screen);
    EXPECT_EQ(down.count, 2);
    EXPECT_EQ(down.codes[1], 80);
    EXPECT_EQ(backend.wait_key(screen).type, KeyEvent::Type::Interrupt);
    EXPECT_FALSE(console.in_mode) << "a pipe has no console mode to set";
}

// Output that is no console: the renderer's bytes as a terminal of 80x25 gets them,
// to the last.
TEST(ConsoleBackend, OutputToAFileIsTheRenderersBytes) {
    FakeConsole console({.output_console = false});
    const Screen screen = with_text(30, 12, "Internet", 3);
    {
        // The backend writes its closing bytes when it is destroyed, so the block must end before
        // the output is compared.
        ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
        backend.show(screen);
    }
    Renderer renderer;
    // Kept in a variable so that flush surely runs before leave: the two sides of a + may be
    // evaluated in either order.
    const std::string drawn = renderer.flush(screen);
    EXPECT_EQ(console.written(), drawn + renderer.leave());
    EXPECT_FALSE(console.out_mode);
}

// Screens that cannot be written (a pipe whose reader has gone) end the game at its
// next wait for a key, with status 1, the key typed ahead not taken, and nothing more is
// written; the console is given back all the same.
TEST(ConsoleBackend, OutputThatFailsEndsTheGameAtItsNextWait) {
    constexpr int kPipeBeingClosed = 232;
    struct Case {
        const char* name;
        FakeConsoleOptions options;
        ConsoleBackend::Output output;
    };
    // One case for each path a screen can take to the output: escape sequences on a console, the
    // same bytes into a pipe, and plain lines.
    const Case cases[] = {
        {"escape sequences", {}, ConsoleBackend::Output::Screen},
        {"a pipe", {.output_console = false}, ConsoleBackend::Output::Screen},
        {"lines", {}, ConsoleBackend::Output::Lines},
    };
    for (const Case& c : cases) {
        FakeConsole console(c.options);
        console.type(KeyEvent::key('x'));
        // This second key is already waiting when the output fails. A wait that looked at the keys
        // first would return 'w' and reach the ADD_FAILURE below.
        console.type(KeyEvent::key('w'));
        {
            ConsoleBackend backend(console, c.output);
            EXPECT_TRUE(backend.wait_key(with_text(1, 1, "menu")).is_key('x')) << c.name;
            // A copy, as it has to hold the output from before the failure while the console's own
            // text could still grow.
            const std::string written = console.written();
            console.write_error = kPipeBeingClosed;
            try {
                // The picture differs from the one before, so the wait has something to write and
                // meets the error.
                backend.wait_key(with_text(1, 2, "next"));
                ADD_FAILURE() << c.name << ": the game went on";
            } catch (const ProgramEnd& end) {
                EXPECT_EQ(end.status, 1) << c.name;
                EXPECT_EQ(end.signal, 0) << c.name;
            }
            EXPECT_EQ(backend.output_error(), kPipeBeingClosed) << c.name;
            // From here on a write would succeed again. That the output still doesn't grow shows
            // that the backend itself has stopped writing after the first failure.
            console.write_error = 0;
            backend.show(with_text(1, 3, "after"));
            EXPECT_EQ(console.written(), written) << c.name << ": written after the failure";
        }
        EXPECT_EQ(console.in_mode, FakeConsole::kInputMode) << c.name;
        EXPECT_EQ(console.in_code_page, FakeConsole::kCodePage) << c.name;
    }
}

TEST(ConsoleBackend, TheTimedWaitWaitsOnTheConsoleForAsLongAsAsked) {
    FakeConsole console;
    ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
    EXPECT_FALSE(backend.wait_key_for(with_text(1, 1, "watching"), 250ms));
    ASSERT_FALSE(console.timeouts().empty());
    // The lower bound leaves room for the time that drawing takes before the wait begins, and
    // still tells this wait from the 200 ms steps of a window that is too small.
    EXPECT_GT(console.timeouts().front(), 200);
    EXPECT_LE(console.timeouts().front(), 250);
}

TEST(ConsoleBackend, TheLineModeWritesLinesAndSetsNoOutputMode) {
    FakeConsole console;
    {
        ConsoleBackend backend(console, ConsoleBackend::Output::Lines);
        backend.show(with_text(30, 12, "Program"));
        EXPECT_EQ(console.out_mode, FakeConsole::kOutputMode);
        // Keys are still read one record at a time in this mode, so the input mode is set although
        // the output mode is left alone.
        EXPECT_EQ(console.in_mode, kWindowInput);
    }
    EXPECT_NE(console.written().find("Program"), std::string::npos);
    EXPECT_EQ(console.written().find('\x1b'), std::string::npos);
}

// The small terminal's row as text, without trailing blanks.
std::string terminal_row(const VtScreen& terminal, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) text += terminal.at(column, row).ch;
    // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps round to 0, so the result
    // is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The line below the screen, on row 26 where the window has one, as bytes or as cells
// as the picture is drawn: written only when it changes, a shorter line leaving nothing
// of a longer one, the picture and its cursor untouched, and blanked when the console
// is handed back.
TEST(ConsoleBackend, TheLineBelowOnRow26AsBytesOrCells) {
    for (Escapes escapes : {Escapes::Read, Escapes::Refused}) {
        // A window of 25 rows is filled by the picture and has no place for the line, so it must
        // stay unseen there. With 26 rows it shows.
        for (int rows : {25, 26}) {
            const std::string name = "escapes " + std::to_string(static_cast<int>(escapes)) +
                                     ", rows " + std::to_string(rows);
            FakeConsole console({.escapes = escapes, .rows = rows});
            const bool bytes = escapes == Escapes::Read;
            // Reads row 26 from wherever this drawing puts it. With 25 rows it is the console's
            // own row in both cases, which must have stayed blank.
            const auto row_26 = [&] {
                if (rows < 26) return console.row_text(26);
                return bytes ? terminal_row(console.terminal(), 26) : console.row_text(26);
            };
            // Gives an empty string when the picture matches, for bytes and cells alike, so one
            // expectation serves both.
            const auto differs = [&](const Screen& screen) {
                if (bytes) return compare_shown(console.terminal(), screen);
                return console.cells() == screen ? std::string() : std::string("the cells differ");
            };
            std::optional<ConsoleBackend> backend(std::in_place, console,
                                                  ConsoleBackend::Output::Screen);
            const Screen screen = with_text(30, 12, "Program", 14);
            // The line is only set here. It reaches the console with the next call to show.
            backend->set_line_below("key 120 of 592, day 14, x2, paused");
            backend->show(screen);
            EXPECT_EQ(row_26(), rows == 26 ? "key 120 of 592, day 14, x2, paused" : "") << name;
            EXPECT_EQ(differs(screen), "") << name;

            // Both counts are taken because a needless write would show in the bytes for one
            // drawing and in the cell writes for the other.
            const std::size_t written = console.written().size();
            const int writes = console.cell_writes();
            backend->show(screen);
            EXPECT_EQ(console.written().size(), written) << name << ": nothing changed";
            EXPECT_EQ(console.cell_writes(), writes) << name;

            // The new line has 14 characters and the old one 34, so the last 20 must be blanked or
            // they would still be read from row 26.
            backend->set_line_below("key 121 of 592");
            backend->show(screen);
            EXPECT_EQ(row_26(), rows == 26 ? "key 121 of 592" : "") << name;
            EXPECT_EQ(differs(screen), "") << name;
            backend.reset();
            EXPECT_EQ(row_26(), "") << name << ": handed back blank";
            EXPECT_EQ(console.terminal().errors(), "") << name;
        }
    }
}

// In the line mode the line is a line of its own after the frame's, said when it
// changes and again with the whole screen.
TEST(ConsoleBackend, TheLineModeSaysTheLineBelowWhenItChanges) {
    FakeConsole console;
    ConsoleBackend backend(console, ConsoleBackend::Output::Lines);
    backend.set_line_below("Ghost day 1: rating 0%");
    backend.show(with_text(30, 12, "Program"));
    // The frame changes but the line below does not, so "Programs" has to be written without the
    // line being said again.
    backend.show(with_text(30, 12, "Programs"));
    // A reference, so the searches further down also see what is written later. The output only
    // grows, which keeps the position in first valid.
    const std::string& said = console.written();
    const std::size_t first = said.find("Ghost day 1: rating 0%\n\n");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("Ghost day 1", first + 1), std::string::npos) << "said once: " << said;
    EXPECT_NE(said.find("Programs"), std::string::npos);

    // The backend acts on this key itself: the wait repeats the whole screen, the line below
    // included, and goes on until it can return 'x'.
    console.type(KeyEvent::key(kWholeScreenKey));
    console.type(KeyEvent::key('x'));
    EXPECT_TRUE(backend.wait_key(with_text(30, 12, "Programs")).is_key('x'));
    EXPECT_NE(said.find("Ghost day 1", first + 1), std::string::npos) << "with the whole screen";
}

}  // namespace
}  // namespace zolm::test
