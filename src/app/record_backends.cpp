#include "app/record_backends.hpp"

#include <algorithm>

namespace zolm {

KeyEvent RecordingBackend::wait_key(const Screen& screen) {
    const KeyEvent event = inner_.wait_key(screen);
    writer_.write_key(event);
    return event;
}

std::optional<KeyEvent> RecordingBackend::wait_key_for(const Screen& screen,
                                                       std::chrono::milliseconds timeout) {
    const std::optional<KeyEvent> event = inner_.wait_key_for(screen, timeout);
    if (event) writer_.write_key(*event);
    return event;
}

KeyEvent ReplayingBackend::wait_key(const Screen& screen) {
    if (next_ == keys_.size()) return inner_.wait_key(screen);
    inner_.show(screen);
    return keys_[next_++];
}

std::optional<KeyEvent> ReplayingBackend::wait_key_for(const Screen& screen,
                                                       std::chrono::milliseconds timeout) {
    if (next_ == keys_.size()) return inner_.wait_key_for(screen, timeout);
    inner_.show(screen);
    return keys_[next_++];
}

KeyEvent WatchingBackend::wait_key(const Screen& screen) {
    if (next_ == keys_.size()) return inner_.wait_key(screen);
    return *watch(screen, std::nullopt);  // with no time to give up, a key always comes
}

std::optional<KeyEvent> WatchingBackend::wait_key_for(const Screen& screen,
                                                      std::chrono::milliseconds timeout) {
    if (next_ == keys_.size()) return inner_.wait_key_for(screen, timeout);
    return watch(screen, now_() + std::min<std::chrono::milliseconds>(timeout, kLongestWait));
}

std::chrono::milliseconds WatchingBackend::left_until(Clock::time_point moment) const {
    // Rounded up, so that a wait never ends before the moment.
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(moment - now_()),
                    std::chrono::milliseconds::zero());
}

std::optional<KeyEvent> WatchingBackend::watch(const Screen& screen,
                                               std::optional<Clock::time_point> give_up) {
    if (skipping_) {
        inner_.show(screen);
        return keys_[next_++];
    }
    if (!paused_ && !due_) due_ = now_() + step_;
    for (;;) {
        // Whichever comes first without a key typed: the recorded key, or the caller's end.
        const bool key_first = !paused_ && (!give_up || *due_ <= *give_up);
        const std::optional<Clock::time_point> until = key_first ? due_ : give_up;
        const std::optional<KeyEvent> typed =
            until ? inner_.wait_key_for(screen, left_until(*until)) : inner_.wait_key(screen);
        if (!typed) {
            if (!key_first) return std::nullopt;
            due_.reset();
            return keys_[next_++];
        }
        if (typed->type != KeyEvent::Type::Key) return typed;  // Ctrl-C, the end of input
        if (typed->count != 1) continue;
        const std::uint8_t code = typed->codes[0];
        if (code == kPauseKey) {
            paused_ = !paused_;
            // On resuming, the screen stands a whole step again before the next key.
            due_ = paused_ ? std::nullopt : std::optional(now_() + step_);
        } else if (code == kSkipKey || code == kSkipKeyFromPipe) {
            skipping_ = true;
            due_.reset();
            return keys_[next_++];  // the inner has just shown the screen
        }
    }
}

}  // namespace zolm
