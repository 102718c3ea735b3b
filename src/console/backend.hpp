#pragma once
// The seam between the console model and whatever shows it: a terminal, a web page,
// or a scripted double that runs whole games in-process. Backend is all the console
// asks of one; TimedBackend adds what watching a record needs of the backend beneath
// it: the wait with a time limit, the terminal's title and a line below the screen.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen.hpp"

namespace zolm {

// Thrown to end the program; caught only in main and in the test harness, so that
// destructors restore the terminal on the way out. The endings throw it, the console
// on Ctrl-C, and a backend when a signal ends the program.
struct ProgramEnd {
    int status = 0;
    int signal = 0;  // non-zero: re-raise this signal once the terminal is restored
};

struct KeyEvent {
    enum class Type {
        Key,        // codes[0..count) are the codes of one key press
        Interrupt,  // Ctrl-C, SIGINT, end of input or a hung-up terminal
    };
    Type type = Type::Key;
    std::array<std::uint8_t, 2> codes{};
    int count = 0;

    static KeyEvent key(std::uint8_t code) { return {Type::Key, {code, 0}, 1}; }
    static KeyEvent extended(std::uint8_t scan) { return {Type::Key, {0, scan}, 2}; }
    static KeyEvent interrupt() { return {Type::Interrupt, {}, 0}; }

    // The press of the one-code key `code`.
    bool is_key(std::uint8_t code) const {
        return type == Type::Key && count == 1 && codes[0] == code;
    }
};

struct Menu;  // console/menu.hpp

// A menu waiting for its selector's key: its entries, their rows and columns, and
// the entry under the marker (0 when the marker stands off the entries).
struct MenuWait {
    const Menu& menu;
    std::uint8_t marked;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows `screen` (text, colours and cursor), then waits for the next key. When a
    // signal ends the program meanwhile, shows `screen` and throws ProgramEnd.
    virtual KeyEvent wait_key(const Screen& screen) = 0;
    // Shows `screen` without waiting: the last picture before the program ends.
    virtual void show(const Screen& screen) = 0;
    // Forgets keys typed ahead (Ctrl-C discards them).
    virtual void discard_keys() {}
    // Called right before the wait_key of a screen on which a menu waits for its
    // selector, and valid for that one wait: a wait without it shows no menu. A backend
    // that only draws the screen ignores it; one that offers the entries in another
    // way (a tap on an entry, a line for a screen reader) takes them from here.
    virtual void menu_shown([[maybe_unused]] const MenuWait& wait) {}
};

// A timed wait for longer than this (a century) waits this long: deadlines never overflow.
inline constexpr std::chrono::hours kLongestWait{24 * 365 * 100};

class TimedBackend : public Backend {
public:
    // Shows `screen`, then waits at most `timeout` for a key; nullopt when none came in
    // time. This default blocks as wait_key does: for doubles that never time out.
    virtual std::optional<KeyEvent> wait_key_for(
        const Screen& screen, [[maybe_unused]] std::chrono::milliseconds timeout) {
        return wait_key(screen);
    }
    // Says what is watched where the terminal shows a title (never on the game's
    // screen); "" gives the terminal its own title back. Others ignore it.
    virtual void set_title([[maybe_unused]] std::string_view title) {}
    // Says `line` beside the game's screen, never on it: on the row below the screen
    // where the window has one, or in the line mode as a line of its own after the
    // screen's lines each time it changes; "" takes it away. Others ignore it.
    virtual void set_line_below([[maybe_unused]] std::string_view line) {}
};

}  // namespace zolm
