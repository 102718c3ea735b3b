#pragma once
// The waits of a backend that reads a terminal's bytes (a real terminal, a page),
// written once: the untimed wait and the timed one are the same loop around the
// backend's own two steps. A timed wait's deadline holds through whatever comes on
// the way (a signal, a resize, a suspend, the rest of a key cut in two), and input
// that is already there is taken even when no time is left.
#include <chrono>
#include <optional>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace zolm {

class InputBackend : public TimedBackend {
public:
    KeyEvent wait_key(const Screen& screen) final;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) final;

protected:
    using Clock = std::chrono::steady_clock;

    // Shows `screen` and yields the next key already read, if any. May act on what
    // happened meanwhile (a signal, a resize), and throw ProgramEnd.
    virtual std::optional<KeyEvent> take_key(const Screen& screen) = 0;
    // Until input comes (which it reads) or `limit` has passed (none: no limit); the
    // backend's own shorter waits, for the rest of a key, end it sooner.
    virtual void wait_for_input(std::optional<std::chrono::milliseconds> limit) = 0;

private:
    std::optional<KeyEvent> wait(const Screen& screen, std::optional<Clock::time_point> deadline);
};

}  // namespace zolm
