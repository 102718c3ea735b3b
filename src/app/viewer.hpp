#pragma once
// Watching a record. Every screen shown is a seek (the game played again without
// a screen, from its start to that key), so the viewer goes back, jumps a day or
// to the end as easily as it goes on; no key typed meanwhile reaches the game.
// Watching ends by handing the game over at some key: the game then replays up
// to there and goes on from the keyboard.
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_history.hpp"
#include "app/record_file.hpp"
#include "console/backend.hpp"

namespace zolm {

enum class ViewerControl {
    None,         // any other key: ignored
    Pause,        // space: pauses, or plays on
    Faster,       // +
    Slower,       // -
    Back,         // Left: one key back
    Forward,      // Right: one key on
    PreviousDay,  // [: to the last morning before this key
    NextDay,      // ]: to the next morning
    ToEnd,        // Enter (CR, or LF from a pipe): the whole record, then the keyboard
    PlayOn,       // p: the keyboard plays on from this key
};

// The control a key typed while watching stands for.
ViewerControl viewer_control(const KeyEvent& key);

// Where watching stands and what the controls do to it, with no clock and no
// screen, so that any viewer can drive it.
class ViewerState {
public:
    static constexpr std::array<double, 6> kSpeeds = {0.5, 1, 2, 4, 8, 16};
    static constexpr std::chrono::microseconds kStepAtOne{250000};  // 4 keys a second

    // `length` keys to watch; `mornings`: the keys played before each morning, in order.
    ViewerState(std::size_t length, std::vector<std::size_t> mornings)
        : length_(length), mornings_(std::move(mornings)) {}

    void apply(ViewerControl control);
    void next_key();  // the key's time is up
    // Watching begins at `position` instead, paused there (a link's &k=N).
    void open_at(std::size_t position);

    std::size_t position() const { return position_; }  // keys played
    std::size_t length() const { return length_; }
    std::size_t day() const;  // 1 on the first day; 0 before its morning
    double speed() const { return kSpeeds[speed_]; }
    bool paused() const { return paused_; }
    // How long a key's screen stands at this speed.
    std::chrono::microseconds step() const;
    // Over: the game goes on from the keyboard at position(). Playing on past the
    // last key is handing over too.
    bool handed_over() const { return handed_over_ || (!paused_ && position_ == length_); }

private:
    std::size_t position_ = 0;
    std::size_t length_;
    std::vector<std::size_t> mornings_;
    std::size_t speed_ = 1;  // x1
    bool paused_ = false;
    bool handed_over_ = false;
};

// What the terminal's title says while `state` is watched from the file `name`.
std::string viewer_title(const ViewerState& state, std::string_view name);

// Where the game goes on: after `keys` keys of the record, with `event` first when
// watching ended by one the game must see (Ctrl-C, a signal).
struct Handover {
    std::size_t keys = 0;
    std::optional<KeyEvent> event;
};

// Shows the game of `record` on `terminal` as the keys typed there control it, from
// its start, until it is handed over; the terminal's title says what is watched
// meanwhile and is given back at the end. `history` is that game's (history_of). With
// `at`, watching begins there, paused.
using Now = std::chrono::steady_clock::time_point (*)();
Handover watch_record(TimedBackend& terminal, const Record& record, const GameHistory& history,
                      std::string_view name, Now now = std::chrono::steady_clock::now,
                      std::optional<std::size_t> at = std::nullopt);

}  // namespace zolm
