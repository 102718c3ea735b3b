#include "app/record_backends.hpp"

namespace zolm {

KeyEvent RecordingBackend::wait_key(const Screen& screen) {
    const KeyEvent event = inner_.wait_key(screen);
    writer_.write_key(event);
    return event;
}

KeyEvent ReplayingBackend::wait_key(const Screen& screen) {
    if (next_ == keys_.size()) return inner_.wait_key(screen);
    inner_.show(screen);
    return keys_[next_++];
}

}  // namespace zolm
