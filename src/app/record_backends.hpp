#pragma once
// Recording and replaying as backends around the real one, so that no game
// routine knows a game is being recorded or replayed.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/record_file.hpp"
#include "console/backend.hpp"

namespace zolm {

// Forwards everything to `inner`: the base of the backends that watch a game from
// outside, each overriding only what it watches.
class ForwardingBackend : public TimedBackend {
public:
    explicit ForwardingBackend(TimedBackend& inner) : inner_(inner) {}
    KeyEvent wait_key(const Screen& screen) override { return inner_.wait_key(screen); }
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override {
        return inner_.wait_key_for(screen, timeout);
    }
    void show(const Screen& screen) override { inner_.show(screen); }
    void discard_keys() override { inner_.discard_keys(); }
    void menu_shown(const MenuWait& wait) override { inner_.menu_shown(wait); }
    void set_title(std::string_view title) override { inner_.set_title(title); }
    void set_line_below(std::string_view line) override { inner_.set_line_below(line); }

protected:
    TimedBackend& inner_;
};

// Writes each key press it yields to `writer`.
class RecordingBackend : public ForwardingBackend {
public:
    RecordingBackend(TimedBackend& inner, RecordWriter& writer)
        : ForwardingBackend(inner), writer_(writer) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;

private:
    RecordWriter& writer_;
};

// Yields the recorded keys first, then forwards to `inner`: the game goes on from
// the keyboard. A recorded key comes at once, even from a timed wait. Each recorded
// key's screen is shown on `inner` before it (a replay, screen for screen), or none
// is until the keyboard's turn (the game taken up where a viewer has shown it, or a
// replay no one watches). `turn` is offered as the recorded keys are played.
class ReplayingBackend : public ForwardingBackend {
public:
    enum class Screens { EachShown, NoneShown };
    ReplayingBackend(TimedBackend& inner, std::vector<KeyEvent> keys,
                     Screens screens = Screens::EachShown, ReplayTurn turn = nullptr)
        : ForwardingBackend(inner), keys_(std::move(keys)), screens_(screens), turn_(turn) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;
    // Only a wait that `inner` does itself shows it a menu.
    void menu_shown(const MenuWait& wait) override {
        if (next_ == keys_.size()) inner_.menu_shown(wait);
    }

private:
    KeyEvent next_key(const Screen& screen);

    std::vector<KeyEvent> keys_;
    Screens screens_;
    ReplayTurn turn_;
    std::size_t next_ = 0;
};

}  // namespace zolm
