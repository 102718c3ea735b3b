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
    if (event) writer_.write_key(*event);
    return event;
}

KeyEvent ReplayingBackend::wait_key(const Screen& screen) {
    if (next_ == keys_.size()) return inner_.wait_key(screen);
    if (screens_ == Screens::EachShown) inner_.show(screen);
    return keys_[next_++];
}

std::optional<KeyEvent> ReplayingBackend::wait_key_for(const Screen& screen,
                                                       std::chrono::milliseconds timeout) {
    if (next_ == keys_.size()) return inner_.wait_key_for(screen, timeout);
    if (screens_ == Screens::EachShown) inner_.show(screen);
    return keys_[next_++];
}

}  // namespace zolm
