#pragma once
// The game in a web page: the picture as the rows that changed, for the page's own
// 80x25 screen, and the page's key bytes into the same key decoder as a terminal's. The wait for
// a key is an asynchronous wait of the page (Asyncify unwinds and rewinds the game's
// stack), so the page stays responsive while the game waits. The page's side of each
// call is in web_glue.js.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ansi/input_backend.hpp"
#include "ansi/key_input.hpp"
#include "console/backend.hpp"
#include "lines/reading.hpp"
#include "lines/screen_change.hpp"

namespace zolm {

// A page cannot suspend the game: Ctrl-Z is the key of its byte, as from a pipe.
// At each wait for the player the page is also told what a screen reader says of the
// screen (lines/reading.hpp), its status panel said apart where `find_panel` (from the
// layer that draws it) places one.
class WebBackend : public InputBackend {
public:
    explicit WebBackend(PanelFinder find_panel = {}) : announcer_(std::move(find_panel)) {}

    void show(const Screen& screen) override;
    void discard_keys() override;
    // Kept for the wait it comes before, and told to the page with it, so that a tap on
    // an entry can send the keys that bring the marker there, and read out.
    void menu_shown(const MenuWait& wait) override;
    // Once the game is over: what its last screen says, as the last reading.
    void finish();

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;
    bool read_input();
    void tell_reading(const Screen& screen, bool last);

    void tell_menu();

    KeyInput input_;
    std::string menu_;  // the waiting menu as the page reads it; empty: none
    Screen shown_{};  // what the page's screen shows: blank in the default colour at first
    bool cursor_shown_ = false;

    Announcer announcer_;
    std::optional<MenuView> waiting_menu_;  // the same menu, for the reading
    bool told_ = false;             // this wait's reading has been told
};

}  // namespace zolm
