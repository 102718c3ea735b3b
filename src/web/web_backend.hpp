#pragma once
// The game in a web page: the picture as the rows that changed, for the page's own
// 80x25 screen, and the page's key bytes into the same key decoder as a terminal's. The wait for
// a key is an asynchronous wait of the page (Asyncify unwinds and rewinds the game's
// stack), so the page stays responsive while the game waits. Everything the page is
// told goes as one message (page_json.hpp); the page's side is web_glue.js.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ansi/input_backend.hpp"
#include "ansi/key_input.hpp"
#include "console/backend.hpp"
#include "lines/reading.hpp"
#include "lines/screen_change.hpp"
#include "web/page_json.hpp"

namespace zolm {

// What the layer that puts a game on the backend adds to what the page is told: where
// the status panel stands, as the layer that draws it places it (none: no panel), for
// the reading; and the game's own facts, written as members of each wait's message and
// of the last one, given how many keys this backend has given the game.
struct GameFacts {
    PanelFinder find_panel;
    std::function<void(Json& message, std::size_t keys_taken)> write;
};

// A page cannot suspend the game: Ctrl-Z is the key of its byte, as from a pipe.
// Each wait for the player is told to the page as one "wait" message: the menu that
// waits (for taps), what a screen reader says of the screen (lines/reading.hpp), its
// status panel said apart where the facts' panel finder places one, and the game's facts.
class WebBackend : public InputBackend {
public:
    explicit WebBackend(GameFacts facts = {})
        : facts_(std::move(facts)), announcer_(facts_.find_panel) {}

    void show(const Screen& screen) override;
    void discard_keys() override;
    // Kept for the wait it comes before, and told to the page with it.
    void menu_shown(const MenuWait& wait) override;
    // Once the game is over: what its last screen says, and the game's facts, as members
    // of the message that says how it ended.
    void write_last(Json& message);

    std::size_t keys_taken() const { return keys_taken_; }

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;
    bool read_input();
    std::string wait_message();
    void write_reading(Json& message, const Screen& screen);
    void write_facts(Json& message);

    KeyInput input_;
    std::string menu_;  // the waiting menu as the page reads it (JSON); empty: none
    std::optional<MenuView> waiting_menu_;  // the same menu, for the reading
    Screen shown_{};  // what the page's screen shows: blank in the default colour at first
    bool cursor_shown_ = false;

    GameFacts facts_;
    Announcer announcer_;
    bool read_ = false;  // this wait's reading has been told
    // The message of the wait for the player to come, made before it (the wait itself,
    // which Asyncify instruments, stays small); empty: a wait for the rest of a key.
    std::string wait_message_;
    std::size_t keys_taken_ = 0;
};

}  // namespace zolm
