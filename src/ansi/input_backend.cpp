/*
 * Builds blocking waits out of take_key and wait_for_input: a key is tried for first, and only
 * when there is none does the loop wait for input and try again.
 */
#include "ansi/input_backend.hpp"

#include <algorithm>

namespace zolm {

KeyEvent InputBackend::wait_key(const Screen& screen) {
    return *wait(screen, std::nullopt);  // with no deadline, a key always comes
}

std::optional<KeyEvent> InputBackend::wait_key_for(const Screen& screen,
                                                   std::chrono::milliseconds timeout) {
    using std::chrono::milliseconds;
    // A negative timeout counts as 0, and a huge one is cut to kLongestWait before it is added to
    // the clock.
    return wait(screen, Clock::now() + std::clamp(timeout, milliseconds::zero(),
                                                  milliseconds(kLongestWait)));
}

std::optional<KeyEvent> InputBackend::wait(const Screen& screen,
                                           std::optional<Clock::time_point> deadline) {
    using std::chrono::milliseconds;
    bool waited = false;
    for (;;) {
        if (std::optional<KeyEvent> key = take_key(screen)) return key;
        std::optional<milliseconds> limit;
        if (deadline) {
            const auto left = *deadline - Clock::now();
            // The deadline counts only after one wait_for_input, so a timeout of 0 still polls
            // once and takes the key that brings.
            if (left <= left.zero() && waited) return std::nullopt;
            // Rounded up: a wait of 0 ms for the last fraction would spin.
            limit = std::max(std::chrono::ceil<milliseconds>(left), milliseconds::zero());
        }
        wait_for_input(limit);
        waited = true;
    }
}

}  // namespace zolm
