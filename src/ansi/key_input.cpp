/*
 * Queues the keys decoded from a terminal's bytes and tells the caller how long to wait: feed()
 * sets a deadline while part of a key is held, and wait() shortens the timeout to it.
 */
#include "ansi/key_input.hpp"

#include <algorithm>
#include <climits>

namespace zolm {

void KeyInput::feed(std::string_view bytes, Clock::time_point now) {
    for (const KeyEvent& key : decoder_.feed(bytes)) keys_.push_back(key);
    // Every feed that leaves bytes held restarts the full wait; a stale deadline is harmless, as
    // wait() checks pending() first.
    if (decoder_.pending()) held_until_ = now + KeyDecoder::kEscapeWait;
}

void KeyInput::expire() {
    for (const KeyEvent& key : decoder_.expire()) keys_.push_back(key);
}

void KeyInput::clear() {
    keys_.clear();
    decoder_.reset();
}

KeyInput::Wait KeyInput::wait(std::optional<std::chrono::milliseconds> limit,
                              Clock::time_point now) const {
    using std::chrono::milliseconds;
    Wait wait;
    // Capped before narrowing, so a huge limit cannot overflow int.
    if (limit) wait.timeout_ms = static_cast<int>(std::min<milliseconds::rep>(limit->count(), INT_MAX));
    if (decoder_.pending()) {
        // Rounded up, so that the wait never ends before the held bytes are due.
        const auto left = std::chrono::ceil<milliseconds>(held_until_ - now);
        const int held = static_cast<int>(
            std::clamp(left, milliseconds::zero(), KeyDecoder::kEscapeWait).count());
        // With limit 10 and 20 ms left this is false and the timeout stays 10; a tie counts as
        // completing.
        wait.completes_held = wait.timeout_ms < 0 || held <= wait.timeout_ms;
        if (wait.completes_held) wait.timeout_ms = held;
    }
    return wait;
}

}  // namespace zolm
