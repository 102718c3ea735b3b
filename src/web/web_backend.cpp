#include "web/web_backend.hpp"

#include <string>

#include <emscripten.h>

#include "console/menu.hpp"
#include "web/row_changes.hpp"
#include "web/tell_page.hpp"

namespace zolm {

namespace {

// Until the page has bytes for us, or timeout_ms has passed (-1: no limit). A wait for
// the player comes with its message (null: the wait is for the rest of a held key).
EM_ASYNC_JS(void, web_wait_input, (int timeout_ms, const char* wait), {
    await Module.waitInput(timeout_ms, wait ? UTF8ToString(wait) : null);
});

EM_JS(int, web_take_input, (char* buffer, int capacity), {
    return Module.takeInput(buffer, capacity);
});

EM_JS(void, web_discard_input, (), {
    Module.discardInput();
});

void write_lines(Json& message, const char* name, const std::vector<std::string>& lines) {
    message.key(name).open_array();
    for (const std::string& line : lines) message.text(line);
    message.close_array();
}

}  // namespace

std::optional<KeyEvent> WebBackend::take_key(const Screen& screen) {
    show(screen);
    std::deque<KeyEvent>& keys = input_.keys();
    if (keys.empty()) read_input();  // typed while the game was busy: no wait for those
    if (keys.empty()) {
        const bool for_player = !input_.wait(std::nullopt, Clock::now()).completes_held;
        wait_message_ = for_player ? wait_message() : std::string();
        return std::nullopt;
    }
    const KeyEvent key = keys.front();
    keys.pop_front();
    if (key.type == KeyEvent::Type::Key) ++keys_taken_;
    read_ = false;
    menu_.clear();  // it was for this wait only
    waiting_menu_.reset();
    return key;
}

void WebBackend::menu_shown(const MenuWait& wait) {
    const Menu& menu = wait.menu;
    Json json;
    json.open_object()
        .key("markerColumn").number(menu.marker_column)
        .key("textColumn").number(menu.text_column)
        .key("marked").number(wait.marked)
        .key("entries").open_array();
    for (std::size_t i = 0; i < menu.entries.size(); ++i)
        json.open_object()
            .key("row").number(menu.row_of(static_cast<std::uint8_t>(i + 1)))
            .key("text").chars(menu.entries[i])
            .close_object();
    json.close_array().close_object();
    menu_ = json.str();
    waiting_menu_ = view_of(wait);
}

// What a screen reader is told: once a wait, whatever the wait goes through meanwhile
// (the rest of a key's bytes, a lone Esc); keys typed ahead are answered without one,
// and the next one says all that changed since the last.
void WebBackend::write_reading(Json& message, const Screen& screen) {
    message.key("reading");
    if (read_) {
        message.null();
        return;
    }
    read_ = true;
    const MenuView* menu = waiting_menu_ ? &*waiting_menu_ : nullptr;
    const Reading reading = announcer_.reading(screen, menu);
    message.open_object();
    write_lines(message, "announcement", reading.announcement);
    write_lines(message, "screen", reading.screen);
    write_lines(message, "panel", reading.panel);
    write_lines(message, "menu", reading.menu);
    message.close_object();
}

void WebBackend::write_facts(Json& message) {
    if (facts_.write) facts_.write(message, keys_taken_);
}

std::string WebBackend::wait_message() {
    Json message = page_message("wait");
    message.key("menu");
    if (menu_.empty()) message.null();
    else message.raw(menu_);
    write_reading(message, shown_);
    write_facts(message);
    message.close_object();
    return message.str();
}

void WebBackend::write_last(Json& message) {
    waiting_menu_.reset();
    read_ = false;
    write_reading(message, shown_);
    write_facts(message);
}

void WebBackend::show(const Screen& screen) {
    const bool moved = !cursor_shown_ || screen.cursor_column != shown_.cursor_column ||
                       screen.cursor_row != shown_.cursor_row;
    Json message = page_message("paint");
    if (write_row_changes(message, screen, shown_) == 0 && !moved) return;
    cursor_shown_ = true;
    tell_page(message);
}

void WebBackend::discard_keys() {
    input_.clear();
    web_discard_input();
}

// Until input, the end of a held ESC's wait or `limit`.
void WebBackend::wait_for_input(std::optional<std::chrono::milliseconds> limit) {
    if (read_input()) return;  // typed while the game was busy
    const KeyInput::Wait wait = input_.wait(limit, Clock::now());
    const bool for_player = !wait.completes_held && !wait_message_.empty();
    web_wait_input(wait.timeout_ms, for_player ? wait_message_.c_str() : nullptr);
    wait_message_.clear();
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
