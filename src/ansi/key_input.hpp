#pragma once
// What a backend has read, decoded: the keys in order, and the bytes of a key still
// coming. Every backend that reads a terminal's bytes keeps its input here, so that a
// key cut in two and the lone Esc behave the same everywhere. Pure: the caller says
// what time it is and does the waiting.
#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "ansi/key_decoder.hpp"
#include "console/backend.hpp"

namespace zolm {

class KeyInput {
public:
    using Clock = std::chrono::steady_clock;

    // How a wait for more input is to be done: a timeout in milliseconds (-1: none),
    // and whether it is the held bytes' wait that ends it; when nothing came by then,
    // expire() is due.
    struct Wait {
        int timeout_ms = -1;
        bool completes_held = false;
    };

    // The bytes that arrived at `now`; their keys join the queue.
    void feed(std::string_view bytes, Clock::time_point now);
    // The bytes held are all there will be: their wait ran out, or the input ended.
    void expire();
    // Forgets the keys and the bytes held.
    void clear();

    // A wait of at most `limit` (none: no limit) that lasts no longer than the held
    // bytes may wait for the rest of their key.
    Wait wait(std::optional<std::chrono::milliseconds> limit, Clock::time_point now) const;

    std::deque<KeyEvent>& keys() { return keys_; }

private:
    KeyDecoder decoder_;
    Clock::time_point held_until_{};  // when the bytes the decoder holds are complete
    std::deque<KeyEvent> keys_;
};

}  // namespace zolm
