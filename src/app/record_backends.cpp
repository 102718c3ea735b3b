/*
 * Puts recording and replaying into the two key waits. A recorder writes down what the inner
 * backend yields; a replayer serves its own list until next_ reaches the end, then passes the
 * waits on.
 */
#include "app/record_backends.hpp"

namespace zolm {

KeyEvent RecordingBackend::wait_key(const Screen& screen) {
    const KeyEvent event = inner_.wait_key(screen);
    writer_.write_key(event);
    return event;
}

std::optional<KeyEvent> RecordingBackend::wait_key_for(const Screen& screen,
                                                       std::chrono::milliseconds timeout) {
    const std::optional<KeyEvent> event = inner_.wait_key_for(screen, timeout);
    // A wait that timed out has no key to write.
    if (event) writer_.write_key(*event);
    return event;
}

// Callers first check that a recorded key is left.
KeyEvent ReplayingBackend::next_key(const Screen& screen) {
    if (screens_ == Screens::EachShown) inner_.show(screen);
    offer_turn(turn_, next_, keys_.size());
    return keys_[next_++];
}

KeyEvent ReplayingBackend::wait_key(const Screen& screen) {
    if (next_ == keys_.size()) return inner_.wait_key(screen);
    return next_key(screen);
}

std::optional<KeyEvent> ReplayingBackend::wait_key_for(const Screen& screen,
                                                       std::chrono::milliseconds timeout) {
    if (next_ == keys_.size()) return inner_.wait_key_for(screen, timeout);
    return next_key(screen);
}

}  // namespace zolm
