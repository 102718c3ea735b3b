#pragma once
// The game in a web page: the picture as the rows that changed, for the page's own
// 80x25 screen, and the page's key bytes into the same key decoder as a terminal's. The wait for
// a key is an asynchronous wait of the page (Asyncify unwinds and rewinds the game's
// stack), so the page stays responsive while the game waits. The page's side of each
// call is in web_glue.js.
#include <chrono>
#include <functional>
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
// screen (lines/reading.hpp), and what the status panel says (`read_panel`, from the
// layer that draws it; none: the page is told there is none).
class WebBackend : public InputBackend {
public:
    using PanelReader = std::function<std::vector<std::string>(const Screen&)>;
    explicit WebBackend(PanelReader read_panel = {}) : read_panel_(std::move(read_panel)) {}

    void show(const Screen& screen) override;
    void discard_keys() override;
    void menu_shown(const MenuWait& wait) override { menu_ = view_of(wait); }
    // Once the game is over: what its last screen says, as the last reading.
    void finish();

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;
    bool read_input();
    void tell_reading(const Screen& screen, bool last);

    KeyInput input_;
    Screen shown_{};  // what the page's screen shows: blank in the default colour at first
    bool cursor_shown_ = false;

    PanelReader read_panel_;
    Announcer announcer_;
    std::optional<MenuView> menu_;  // the menu of the coming wait, for it only
    bool told_ = false;             // this wait's reading has been told
};

}  // namespace zolm
