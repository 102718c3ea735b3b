#pragma once
// Turns the bytes a terminal sends into key events, in order; Ctrl-C (byte 3) comes
// as Interrupt. Ctrl-Z is the key 26, which a terminal's backend acts on itself. Keys
// that a terminal reports with their modifiers (the keyboard protocol's
// "CSI code ; mods u", xterm's "CSI 27 ; mods ; code ~") come as the bytes a
// terminal that does not report them sends: Ctrl-C and Ctrl-Z are the same however
// they came.
// Pure: it never reads and never looks at a clock. The caller feeds what arrived; while
// pending() and nothing more comes within kEscapeWait, it calls expire(), which
// completes what is held (a lone ESC is then the Esc key, 27).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.hpp"

namespace zolm {

class KeyDecoder {
public:
    // Long enough for the bytes of one key to follow its ESC, short enough that
    // the Esc key does not feel slow.
    static constexpr std::chrono::milliseconds kEscapeWait{30};
    // Parameter bytes kept of one sequence; the rest of a longer one is consumed
    // and dropped.
    static constexpr std::size_t kMaxParameters = 16;

    std::vector<KeyEvent> feed(std::string_view bytes);
    std::vector<KeyEvent> expire();
    bool pending() const { return state_ != State::Ground; }
    void reset();

private:
    enum class State { Ground, Escape, EscapeIntermediate, Csi, Ss3, LinuxFunction };

    void feed_byte(std::uint8_t byte, std::vector<KeyEvent>& out);
    void ground(std::uint8_t byte, std::vector<KeyEvent>& out);
    void escape(std::uint8_t byte, std::vector<KeyEvent>& out);
    void sequence(std::uint8_t byte, std::vector<KeyEvent>& out);
    void finish(std::uint8_t final_byte, std::vector<KeyEvent>& out);
    void unknown(std::vector<KeyEvent>& out);

    State state_ = State::Ground;
    std::string parameters_;
    bool overlong_ = false;
};

}  // namespace zolm
