#include "web/web_backend.hpp"

#include <string>

#include <emscripten.h>

#include "console/menu.hpp"
#include "web/row_changes.hpp"

namespace zolm {

namespace {

// The rows that changed (row_changes' form) and the cursor; read at once, before the
// heap can move.
EM_JS(void, web_paint, (const char* rows, int count, int cursor_column, int cursor_row), {
    Module.paintChanges(HEAPU8.subarray(rows, rows + count), cursor_column, cursor_row);
});

// Until the page has bytes for us, or timeout_ms has passed (-1: no limit). for_key
// says the game is waiting for the player, not for the rest of a held key.
EM_ASYNC_JS(void, web_wait_input, (int timeout_ms, int for_key), {
    await Module.waitInput(timeout_ms, for_key !== 0);
});

// A wait's reading: its announcement, the whole screen, the status panel and the menu,
// separated by RS (30), each a list of lines separated by LF.
EM_JS(void, web_reading, (const char* reading, int last), {
    Module.readingChanged(UTF8ToString(reading), last !== 0);
});

std::string lines_of(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

// The menu of the coming wait, or none: "marker_column text_column marked", then a line
// "row text" per entry.
EM_JS(void, web_menu, (const char* menu), {
    Module.menuChanged(UTF8ToString(menu));
});

EM_JS(int, web_take_input, (char* buffer, int capacity), {
    return Module.takeInput(buffer, capacity);
});

EM_JS(void, web_discard_input, (), {
    Module.discardInput();
});

}  // namespace

std::optional<KeyEvent> WebBackend::take_key(const Screen& screen) {
    show(screen);
    std::deque<KeyEvent>& keys = input_.keys();
    if (keys.empty()) read_input();  // typed while the game was busy: no wait for those
    if (keys.empty()) {
        tell_menu();
        // The player is waited for: told once, whatever the wait goes through meanwhile
        // (the rest of a key's bytes, a lone Esc).
        if (!told_) tell_reading(screen, false);
        told_ = true;
        return std::nullopt;
    }
    const KeyEvent key = keys.front();
    keys.pop_front();
    told_ = false;
    menu_.clear();  // it was for this wait only
    waiting_menu_.reset();
    return key;
}

void WebBackend::menu_shown(const MenuWait& wait) {
    const Menu& menu = wait.menu;
    menu_ = std::to_string(menu.marker_column) + " " + std::to_string(menu.text_column) + " " +
            std::to_string(wait.marked) + "\n";
    for (std::size_t i = 0; i < menu.entries.size(); ++i)
        menu_ += std::to_string(menu.row_of(static_cast<std::uint8_t>(i + 1))) + " " +
                 menu.entries[i] + "\n";
    waiting_menu_ = view_of(wait);
}

// Before each wait for the player: the page learns which menu, if any, waits.
void WebBackend::tell_menu() { web_menu(menu_.c_str()); }

// Keys typed ahead are answered without a reading: the next one says all that
// changed since the last.
void WebBackend::tell_reading(const Screen& screen, bool last) {
    const MenuView* menu = waiting_menu_ ? &*waiting_menu_ : nullptr;
    const Reading reading = announcer_.reading(screen, menu);
    const std::string text = lines_of(reading.announcement) + '\x1e' + lines_of(reading.screen) +
                             '\x1e' + lines_of(reading.panel) + '\x1e' + lines_of(reading.menu);
    web_reading(text.c_str(), last ? 1 : 0);
}

void WebBackend::finish() {
    waiting_menu_.reset();
    tell_reading(shown_, true);
}

void WebBackend::show(const Screen& screen) {
    const std::string rows = row_changes(screen, shown_);
    const bool moved = !cursor_shown_ || screen.cursor_column != shown_.cursor_column ||
                       screen.cursor_row != shown_.cursor_row;
    if (rows.empty() && !moved) return;
    shown_.cursor_column = screen.cursor_column;
    shown_.cursor_row = screen.cursor_row;
    cursor_shown_ = true;
    web_paint(rows.data(), static_cast<int>(rows.size()), screen.cursor_column, screen.cursor_row);
}

void WebBackend::discard_keys() {
    input_.clear();
    web_discard_input();
}

// Until input, the end of a held ESC's wait or `limit`.
void WebBackend::wait_for_input(std::optional<std::chrono::milliseconds> limit) {
    if (read_input()) return;  // typed while the game was busy
    const KeyInput::Wait wait = input_.wait(limit, Clock::now());
    web_wait_input(wait.timeout_ms, wait.completes_held ? 0 : 1);
    if (!read_input() && wait.completes_held) input_.expire();
}

// Whether the page had bytes.
bool WebBackend::read_input() {
    bool got_any = false;
    char buffer[4096];
    for (int got; (got = web_take_input(buffer, sizeof buffer)) > 0;) {
        got_any = true;
        input_.feed({buffer, static_cast<std::size_t>(got)}, Clock::now());
    }
    return got_any;
}

}  // namespace zolm
