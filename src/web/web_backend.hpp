#pragma once
// The game in a web page: the picture as the rows that changed, for the page's own
// 80x25 screen, and the page's key bytes into the same key decoder as a terminal's. The wait for
// a key is an asynchronous wait of the page (Asyncify unwinds and rewinds the game's
// stack), so the page stays responsive while the game waits. The page's side of each
// call is in web_glue.js.
#include <chrono>
#include <optional>
#include <string>

#include "ansi/input_backend.hpp"
#include "ansi/key_input.hpp"
#include "console/backend.hpp"

namespace zolm {

// A page cannot suspend the game: Ctrl-Z is the key of its byte, as from a pipe.
class WebBackend : public InputBackend {
public:
    void show(const Screen& screen) override;
    void discard_keys() override;
    // Kept for the wait it comes before, and told to the page with it, so that a tap on
    // an entry can send the keys that bring the marker there.
    void menu_shown(const MenuWait& wait) override;

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;
    bool read_input();

    void tell_menu();

    KeyInput input_;
    std::string menu_;  // the waiting menu as the page reads it; empty: none
    Screen shown_{};  // what the page's screen shows: blank in the default colour at first
    bool cursor_shown_ = false;
};

}  // namespace zolm
