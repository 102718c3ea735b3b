#include "web/web_backend.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include <emscripten.h>

namespace zolm {

namespace {

// A copy, since the page's terminal parses it later, when the heap may have moved.
EM_JS(void, web_write, (const char* bytes, int count), {
    Module.termWrite(HEAPU8.slice(bytes, bytes + count));
});

// Until the page has bytes for us, or timeout_ms has passed (-1: no limit). for_key
// says the game is waiting for the player, not for the rest of a held key.
EM_ASYNC_JS(void, web_wait_input, (int timeout_ms, int for_key), {
    await Module.waitInput(timeout_ms, for_key !== 0);
});

EM_JS(int, web_take_input, (char* buffer, int capacity), {
    return Module.takeInput(buffer, capacity);
});

EM_JS(void, web_discard_input, (), {
    Module.discardInput();
});

}  // namespace

KeyEvent WebBackend::wait_key(const Screen& screen) {
    show(screen);
    for (;;) {
        KeyEvent event;
        if (next_key(event)) return event;
        wait_for_input(std::nullopt);
    }
}

// As wait_key, but no wait goes beyond the deadline. Bytes already there are read
// even when no time is left.
std::optional<KeyEvent> WebBackend::wait_key_for(const Screen& screen,
                                                 std::chrono::milliseconds timeout) {
    using std::chrono::milliseconds;
    const auto deadline =
        Clock::now() + std::clamp(timeout, milliseconds::zero(), milliseconds(kForever));
    show(screen);
    bool waited = false;
    for (;;) {
        KeyEvent event;
        if (next_key(event)) return event;
        const auto left = deadline - Clock::now();
        if (left <= left.zero() && waited) return std::nullopt;
        wait_for_input(std::max(std::chrono::ceil<milliseconds>(left), milliseconds::zero()));
        waited = true;
    }
}

void WebBackend::show(const Screen& screen) {
    const std::string bytes = renderer_.flush(screen);
    if (!bytes.empty()) web_write(bytes.data(), static_cast<int>(bytes.size()));
}

void WebBackend::discard_keys() {
    queue_.clear();
    decoder_.reset();
    web_discard_input();
}

// A page cannot suspend the game: Ctrl-Z is the key of its byte, as from a pipe.
bool WebBackend::next_key(KeyEvent& key) {
    if (queue_.empty()) return false;
    key = queue_.front();
    queue_.pop_front();
    if (key.type == KeyEvent::Type::Suspend) key = KeyEvent::key(26);
    return true;
}

// Until input, the end of a held ESC's wait or `limit`.
void WebBackend::wait_for_input(std::optional<std::chrono::milliseconds> limit) {
    using std::chrono::milliseconds;
    if (read_input()) return;  // typed while the game was busy
    int timeout = limit ? static_cast<int>(std::min<milliseconds::rep>(limit->count(), INT_MAX))
                        : -1;
    bool escape_ends = false;  // whether the held bytes' wait runs out first
    if (decoder_.pending()) {
        const auto left = std::chrono::ceil<milliseconds>(escape_deadline_ - Clock::now());
        const int escape = static_cast<int>(
            std::clamp(left, milliseconds::zero(), KeyDecoder::kEscapeWait).count());
        escape_ends = timeout < 0 || escape <= timeout;
        if (escape_ends) timeout = escape;
    }
    web_wait_input(timeout, escape_ends ? 0 : 1);
    if (!read_input() && escape_ends) {
        for (const KeyEvent& input : decoder_.expire()) queue_.push_back(input);
    }
}

// Whether the page had bytes.
bool WebBackend::read_input() {
    bool got_any = false;
    char buffer[4096];
    for (int got; (got = web_take_input(buffer, sizeof buffer)) > 0;) {
        got_any = true;
        for (const KeyEvent& input : decoder_.feed({buffer, static_cast<std::size_t>(got)}))
            queue_.push_back(input);
        if (decoder_.pending()) escape_deadline_ = Clock::now() + KeyDecoder::kEscapeWait;
    }
    return got_any;
}

}  // namespace zolm
