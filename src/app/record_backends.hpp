#pragma once
// Recording and replaying as backends around the real one, so that no game
// routine knows a game is being recorded or replayed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/record_file.hpp"
#include "console/backend.hpp"

namespace zolm {

// Forwards everything to `inner` and writes each key press it yields to `writer`.
class RecordingBackend : public TimedBackend {
public:
    RecordingBackend(TimedBackend& inner, RecordWriter& writer) : inner_(inner), writer_(writer) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;
    void show(const Screen& screen) override { inner_.show(screen); }
    void discard_keys() override { inner_.discard_keys(); }
    void menu_shown(const MenuWait& wait) override { inner_.menu_shown(wait); }

private:
    TimedBackend& inner_;
    RecordWriter& writer_;
};

// Yields the recorded keys first, each after showing its screen on `inner`, then
// forwards to `inner`: the game goes on from the keyboard. A recorded key comes at
// once, even from a timed wait.
class ReplayingBackend : public TimedBackend {
public:
    ReplayingBackend(TimedBackend& inner, std::vector<KeyEvent> keys)
        : inner_(inner), keys_(std::move(keys)) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;
    void show(const Screen& screen) override { inner_.show(screen); }
    void discard_keys() override { inner_.discard_keys(); }
    // Only a wait that `inner` does itself shows it a menu.
    void menu_shown(const MenuWait& wait) override {
        if (next_ == keys_.size()) inner_.menu_shown(wait);
    }

private:
    TimedBackend& inner_;
    std::vector<KeyEvent> keys_;
    std::size_t next_ = 0;
};

// Yields the recorded keys at a pace a person can follow, one per `step`, each once
// its screen has been shown that long, then forwards to `inner` as ReplayingBackend
// does. Keys typed meanwhile are controls, never game keys: space pauses and resumes,
// Enter (CR, or LF from a pipe) skips to the end of the record, whose rest then comes
// at once; any other is ignored. Ctrl-C, the end of input and signals end the game as
// they always do.
class WatchingBackend : public TimedBackend {
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();
    static constexpr std::chrono::milliseconds kStep{250};  // 4 keys a second
    static constexpr std::uint8_t kPauseKey = ' ';
    static constexpr std::uint8_t kSkipKey = 13;
    static constexpr std::uint8_t kSkipKeyFromPipe = 10;

    WatchingBackend(TimedBackend& inner, std::vector<KeyEvent> keys, Now now = Clock::now,
                    std::chrono::milliseconds step = kStep)
        : inner_(inner), keys_(std::move(keys)), now_(now), step_(step) {}
    KeyEvent wait_key(const Screen& screen) override;
    // While the record lasts, nullopt when `timeout` ends before the recorded key is due.
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;
    void show(const Screen& screen) override { inner_.show(screen); }
    void discard_keys() override { inner_.discard_keys(); }
    // While the record lasts, the keys typed are controls: the menu is not theirs.
    void menu_shown(const MenuWait& wait) override {
        if (next_ == keys_.size()) inner_.menu_shown(wait);
    }

private:
    std::optional<KeyEvent> watch(const Screen& screen, std::optional<Clock::time_point> give_up);
    std::chrono::milliseconds left_until(Clock::time_point moment) const;

    TimedBackend& inner_;
    std::vector<KeyEvent> keys_;
    std::size_t next_ = 0;
    Now now_;
    std::chrono::milliseconds step_;
    std::optional<Clock::time_point> due_;  // when the next recorded key comes, unless paused
    bool paused_ = false;
    bool skipping_ = false;
};

}  // namespace zolm
