// The web backend under node, against a scripted page: bytes arrive from timers as they
// would from the page's keys, the frames it paints are collected. What the browser tests cannot time: a
// key cut in two, a lone Esc after its wait, timed waits, discarded keys, and that the
// page is told "waiting" only while the game waits for the player.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <emscripten.h>

#include "web/web_backend.hpp"

namespace {

using namespace zolm;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The page: what the game painted, one line per frame: each row that changed as
// "row:text:runs" (text without its trailing blanks; runs as column+length=colour, d
// the default) joined by "/", then "@column,row" of the cursor. Keys are typed
// `delay_ms` from now. A probe notes at its time whether the page was told that the
// game waits for a key.
EM_JS(void, install_page, (), {
    Module.output = "";
    Module.probes = "";
    Module.paint = function (rows, cursor) {
        Module.output += rows.map(function (r) {
            return r.row + ":" + r.text.replace(/ +$/, "") + ":" + r.runs.map(function (u) {
                return u.column + "+" + u.length + "=" + (u.colour === null ? "d" : u.colour);
            }).join(",");
        }).join("/") + "@" + cursor.column + "," + cursor.row + "\n";
    };
});
EM_JS(void, type_later, (int delay_ms, const char* bytes), {
    var text = UTF8ToString(bytes);
    setTimeout(function () { Module.pushInput(text); }, delay_ms);
});
EM_JS(void, probe_later, (int delay_ms), {
    setTimeout(function () { Module.probes += Module.keyWaiting ? "w" : "-"; }, delay_ms);
});
EM_JS(int, take_output, (char* buffer, int capacity), {
    var n = Math.min(Module.output.length, capacity - 1);
    for (var i = 0; i < n; i++) HEAPU8[buffer + i] = Module.output.charCodeAt(i);
    HEAPU8[buffer + n] = 0;
    Module.output = "";
    return n;
});
EM_JS(int, take_probes, (char* buffer, int capacity), {
    var n = Math.min(Module.probes.length, capacity - 1);
    for (var i = 0; i < n; i++) HEAPU8[buffer + i] = Module.probes.charCodeAt(i);
    HEAPU8[buffer + n] = 0;
    Module.probes = "";
    return n;
});

int failures = 0;
int checks = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    ++checks;
    if (!ok) ++failures;
}

std::string output() {
    static char buffer[65536];
    return std::string(buffer, static_cast<std::size_t>(take_output(buffer, sizeof buffer)));
}

std::string probes() {
    char buffer[64];
    return std::string(buffer, static_cast<std::size_t>(take_probes(buffer, sizeof buffer)));
}

bool is_key(const KeyEvent& event, int code) {
    return event.type == KeyEvent::Type::Key && event.count == 1 && event.codes[0] == code;
}

bool is_extended(const KeyEvent& event, int scan) {
    return event.type == KeyEvent::Type::Key && event.count == 2 && event.codes[0] == 0 &&
           event.codes[1] == scan;
}

long elapsed_ms(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

}  // namespace

int main() {
    install_page();
    WebBackend page;
    Screen screen;
    const std::string text = "hello";
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(static_cast<int>(i) + 1, 1).ch = text[i];
    screen.cursor_column = 3;

    // The frame is painted before the wait; the key comes when the page types it, and the
    // page is told the game waits meanwhile.
    type_later(20, "x");
    probe_later(10);
    check(is_key(page.wait_key(screen), 'x'), "a key typed later is the next key");
    check(output() == "1:hello:1+80=d@3,1\n", "the first frame: the row that is not blank");
    check(probes() == "w", "the page was told that the game waits for a key");
    page.show(screen);
    check(output().empty(), "an unchanged screen paints nothing");

    // Only the rows that changed, each with its colour runs (a blank's colour too, as the
    // game set it); a cursor that moved alone is painted alone.
    screen.at(2, 1).color = 14;
    screen.at(3, 1).color = 14;
    screen.at(80, 1).color = 2;
    screen.at(1, 25) = Cell{'>', 15};
    page.show(screen);
    check(output() == "1:hello:1+1=d,2+2=14,4+76=d,80+1=2/25:>:1+1=15,2+79=d@3,1\n",
          "two rows changed: both, in order, with their runs");
    screen.cursor_column = 80;
    screen.cursor_row = 25;
    page.show(screen);
    check(output() == "@80,25\n", "the cursor moved: no row");

    // An arrow whose bytes come in two parts is one key.
    type_later(0, "\x1b");
    type_later(10, "[A");
    check(is_extended(page.wait_key(screen), 72), "ESC, then [A 10 ms later: Up");

    // A lone ESC is the Esc key once the decoder's wait is over; meanwhile the game is
    // not waiting for the player.
    type_later(0, "\x1b");
    probe_later(10);
    const auto esc_start = Clock::now();
    check(is_key(page.wait_key(screen), 27), "a lone ESC is key 27");
    const long esc_ms = elapsed_ms(esc_start);
    check(esc_ms >= KeyDecoder::kEscapeWait.count() - 2 && esc_ms < 1000,
          "... after the decoder's wait");
    check(probes() == "-", "... during which the page is not told that the game waits");

    // Ctrl-Z cannot suspend a page: it is the key 26. Ctrl-C is Ctrl-C.
    type_later(0, "\x1a\x03");
    check(is_key(page.wait_key(screen), 26), "Ctrl-Z is the key 26");
    check(page.wait_key(screen).type == KeyEvent::Type::Interrupt, "Ctrl-C is an interrupt");

    // Keys typed ahead are dropped by discard_keys.
    type_later(0, "abc");
    check(is_key(page.wait_key(screen), 'a'), "typed ahead: a");
    page.discard_keys();
    type_later(10, "d");
    check(is_key(page.wait_key(screen), 'd'), "after discard_keys, b and c are gone");

    // Timed waits: nothing in time, a key in time, a key already there with no time.
    const auto timed_start = Clock::now();
    check(!page.wait_key_for(screen, milliseconds(60)).has_value(), "no key in 60 ms: none");
    const long timed_ms = elapsed_ms(timed_start);
    check(timed_ms >= 58 && timed_ms < 1000, "... after 60 ms");
    type_later(10, "y");
    const auto got = page.wait_key_for(screen, milliseconds(5000));
    check(got && is_key(*got, 'y'), "a key within the time is the key");
    type_later(0, "z");
    check(is_key(page.wait_key(screen), 'z'), "(typed ahead)");
    type_later(0, "r");
    emscripten_sleep(5);
    const auto at_once = page.wait_key_for(screen, milliseconds(0));
    check(at_once && is_key(*at_once, 'r'), "a key already there comes even with no time left");

    // The closing line, which CTest requires: a wait that never ends leaves node with
    // nothing to do, and it exits with status 0 before this.
    if (failures == 0) std::printf("web backend: all %d checks passed\n", checks);
    else std::printf("web backend: %d of %d checks failed\n", failures, checks);
    // main returns into Asyncify's rewind, whose return value node never sees.
    emscripten_force_exit(failures == 0 ? 0 : 1);
    return 0;
}
