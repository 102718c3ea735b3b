#pragma once
// The seam between the console model and whatever shows it: a real terminal,
// or a scripted double that runs whole games in-process.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen.hpp"

namespace zolm {

// A timed wait for longer than this (a century) waits this long: deadlines never overflow.
inline constexpr std::chrono::hours kLongestWait{24 * 365 * 100};

struct KeyEvent {
    enum class Type {
        Key,         // codes[0..count) are the codes of one key press
        Interrupt,   // Ctrl-C, SIGINT, end of input or a hung-up terminal
        Suspend,     // Ctrl-Z from a terminal: its backend acts on it, the game never sees it
        Terminated,  // a signal asked the program to end (signal holds it)
    };
    Type type = Type::Key;
    std::array<std::uint8_t, 2> codes{};
    int count = 0;
    int signal = 0;

    static KeyEvent key(std::uint8_t code) { return {Type::Key, {code, 0}, 1, 0}; }
    static KeyEvent extended(std::uint8_t scan) { return {Type::Key, {0, scan}, 2, 0}; }
    static KeyEvent interrupt() { return {Type::Interrupt, {}, 0, 0}; }
    static KeyEvent suspend() { return {Type::Suspend, {}, 0, 0}; }
    static KeyEvent terminated(int sig) { return {Type::Terminated, {}, 0, sig}; }
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows `screen` (text, colours and cursor), then waits for the next key.
    virtual KeyEvent wait_key(const Screen& screen) = 0;
    // Shows `screen`, then waits at most `timeout` for a key; nullopt when none came in time.
    // This default blocks as wait_key does: for doubles and decorators that never time out.
    virtual std::optional<KeyEvent> wait_key_for(
        const Screen& screen, [[maybe_unused]] std::chrono::milliseconds timeout) {
        return wait_key(screen);
    }
    // Shows `screen` without waiting: the last picture before the program ends.
    virtual void show(const Screen& screen) = 0;
    // Forgets keys typed ahead (Ctrl-C discards them).
    virtual void discard_keys() {}
    // Says what is shown, where the terminal shows a title (never on the game's
    // screen); "" gives the terminal its own title back. Others ignore it.
    virtual void set_title([[maybe_unused]] std::string_view title) {}
};

}  // namespace zolm
