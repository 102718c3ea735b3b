// The web backend under node, against a scripted page: bytes arrive from timers as they
// would from the page's keys, the frames it paints are collected. What the browser tests cannot time: a
// key cut in two, a lone Esc after its wait, timed waits, discarded keys, and that the
// page is told "waiting" only while the game waits for the player.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <emscripten.h>

#include "console/menu.hpp"
#include "web/page_json.hpp"
#include "web/tell_page.hpp"
#include "web/web_backend.hpp"

namespace {

using namespace zolm;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The page: what the game painted, one line per paint message: each row that changed
// as "row:text:runs" (text without its trailing blanks; runs as column+length=colour, d
// the default) joined by "/", then "@column,row" of the cursor. What a screen reader was
// told, one line per reading: "announcement | ... / panel / menu", the last one (the end
// message's) marked "last: "; and the keys each wait's facts said were taken. Keys are
// typed `delay_ms` from now. A probe notes at its time whether the page was told that
// the game waits for a key.
EM_JS(void, install_page, (), {
    Module.output = "";
    Module.probes = "";
    Module.heard = "";
    Module.facts = "";
    Module.tell = function (message) {
        if (message.kind === "paint") {
            Module.output += message.rows.map(function (r) {
                var column = 1;
                return r.row + ":" + r.text.replace(/ +$/, "") + ":" + r.runs.map(function (run) {
                    var said = column + "+" + run[0] + "=" + (run[1] === null ? "d" : run[1]);
                    column += run[0];
                    return said;
                }).join(",");
            }).join("/") + "@" + message.cursor[0] + "," + message.cursor[1] + "\n";
        }
        if (message.kind === "wait" && message.keys !== undefined) Module.facts += message.keys + " ";
        var reading = message.reading;
        if (reading) {
            Module.heard += (message.kind === "end" ? "last: " : "") + reading.announcement.join(" | ") +
                " / " + reading.panel.join(" | ") + " / " + reading.menu.join(" | ") + "\n";
        }
    };
});
EM_JS(int, take_facts, (char* buffer, int capacity), {
    var n = Math.min(Module.facts.length, capacity - 1);
    for (var i = 0; i < n; i++) HEAPU8[buffer + i] = Module.facts.charCodeAt(i);
    HEAPU8[buffer + n] = 0;
    Module.facts = "";
    return n;
});
EM_JS(int, take_heard, (char* buffer, int capacity), {
    var n = Math.min(Module.heard.length, capacity - 1);
    for (var i = 0; i < n; i++) HEAPU8[buffer + i] = Module.heard.charCodeAt(i);
    HEAPU8[buffer + n] = 0;
    Module.heard = "";
    return n;
});
EM_JS(void, type_now, (const char* bytes), {
    Module.pushInput(UTF8ToString(bytes));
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

std::string heard() {
    static char buffer[4096];
    return std::string(buffer, static_cast<std::size_t>(take_heard(buffer, sizeof buffer)));
}

std::string facts() {
    char buffer[256];
    return std::string(buffer, static_cast<std::size_t>(take_facts(buffer, sizeof buffer)));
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

    // What a screen reader is told: once at each wait for the player, whatever that
    // wait goes through (the rest of a key's bytes), nothing at keys typed ahead, whose
    // changes the next reading says; the last screen once the game is over.
    heard();  // what the waits above were told
    facts();
    WebBackend reading_page(GameFacts{
        [](const Screen& shown) -> std::optional<PanelPlace> {
            if (shown.at(45, 1).ch != 'F') return std::nullopt;
            return PanelPlace{45, 1, 5};
        },
        [](Json& message, std::size_t keys_taken) {
            message.key("keys").number(static_cast<long long>(keys_taken));
        }});
    Screen menu_screen;
    const Menu menu{.marker_column = 1, .text_column = 3, .top_row = 5, .step = 2,
                    .entries = {"Program", "Internet"}};
    auto put = [&](int column, int row, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            menu_screen.at(column + static_cast<int>(i), row).ch = text[i];
    };
    put(1, 5, "> Program");
    put(3, 7, "Internet");
    put(45, 1, "Fan loyalty: 25.00");
    reading_page.menu_shown(MenuWait{menu, 1});
    type_later(0, "\x1b");
    type_later(10, "[B");
    check(is_extended(reading_page.wait_key(menu_screen), 80), "(Down, in two parts)");
    check(heard() == "> Program | Internet | Fan loyalty: 25.00 / Fan loyalty: 25.00 / "
                     "Program, marked | Internet\n",
          "the first wait: the screen, once, though the key came in two parts; the panel last");

    menu_screen.at(1, 5).ch = ' ';
    menu_screen.at(1, 7).ch = '>';
    reading_page.menu_shown(MenuWait{menu, 2});
    type_later(10, "2");
    reading_page.wait_key(menu_screen);
    check(heard() == "Internet, 2 of 2 / Fan loyalty: 25.00 / Program | Internet, marked\n",
          "the marker moved: the marked entry");

    type_now("ab");
    reading_page.menu_shown(MenuWait{menu, 2});
    check(is_key(reading_page.wait_key(menu_screen), 'a'), "(typed ahead: a)");
    put(20, 20, "Nothing new.");
    check(is_key(reading_page.wait_key(menu_screen), 'b'), "(typed ahead: b)");
    check(heard().empty(), "keys typed ahead: nothing is said");
    put(20, 21, "Press any key");
    type_later(10, "c");
    reading_page.wait_key(menu_screen);
    check(heard() == "Nothing new. | Press any key / Fan loyalty: 25.00 / "
                     "No menu is waiting for a choice.\n",
          "the next wait says all that changed since the last reading; no menu waits now");

    put(20, 20, "Bye.        ");
    reading_page.show(menu_screen);
    Json end = page_message("end");
    reading_page.write_last(end);
    tell_page(end);
    check(heard() == "last: Bye. / Fan loyalty: 25.00 / No menu is waiting for a choice.\n",
          "the last screen, once the game is over");
    check(facts() == "0 1 4 ", "each wait's message says the keys taken before it, typed ahead too");

    // Row text is the cells' bytes, each its own character, whatever JSON must escape.
    output();
    Screen odd;
    const std::string bytes = "\"\\\x01\xe9\x7f";
    for (std::size_t i = 0; i < bytes.size(); ++i) odd.at(static_cast<int>(i) + 1, 2).ch = bytes[i];
    reading_page.show(odd);
    check(output().find("2:" + bytes + ":") != std::string::npos, "quotes, control and high bytes as they are");

    // The closing line, which CTest requires: a wait that never ends leaves node with
    // nothing to do, and it exits with status 0 before this.
    if (failures == 0) std::printf("web backend: all %d checks passed\n", checks);
    else std::printf("web backend: %d of %d checks failed\n", failures, checks);
    // main returns into Asyncify's rewind, whose return value node never sees.
    emscripten_force_exit(failures == 0 ? 0 : 1);
    return 0;
}
