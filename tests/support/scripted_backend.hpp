#pragma once
// Routines and games in-process: a scripted key source that keeps the screen of every
// wait, and readers of a screen's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/screen.hpp"

namespace zolm::test {

// A menu as the backend was told of it before one wait.
struct ShownMenu {
    int marker_column = 0;
    int text_column = 0;
    std::vector<std::string> entries;
    std::vector<int> rows;  // each entry's row
    int marked = 0;
};

class ScriptedBackend : public TimedBackend {
public:
    explicit ScriptedBackend(std::vector<KeyEvent> keys) : keys_(std::move(keys)) {}
    KeyEvent wait_key(const Screen& screen) override;
    void show(const Screen& screen) override { last_ = screen; }
    void menu_shown(const MenuWait& wait) override;

    const std::vector<Screen>& waits() const { return waits_; }
    // For each wait, the menu the backend was told of before it, if any.
    const std::vector<std::optional<ShownMenu>>& menus() const { return menus_; }
    const Screen& last_screen() const { return last_; }
    bool keys_left() const { return next_ < keys_.size(); }

private:
    std::vector<KeyEvent> keys_;
    std::size_t next_ = 0;
    std::vector<Screen> waits_;
    std::vector<std::optional<ShownMenu>> menus_;
    std::optional<ShownMenu> menu_;  // told of for the next wait
    Screen last_{};
};

// Each character a key code; "\x01H" style pairs are not needed: "H" and "P" act as
// the arrows' second codes in every menu.
std::vector<KeyEvent> keys(std::string_view codes);

// A wait's outcome as text: "none" (no key in time), "INT", "97" or "0,72".
std::string describe(const std::optional<KeyEvent>& event);

// The 80x25 screen as text, one line per row, for failure messages.
std::string screen_text(const Screen& screen);
// One row's text, trailing blanks removed.
std::string row_text(const Screen& screen, int row);

// Runs `routine` on a fresh console with scripted keys; the ProgramEnd it may
// throw is caught. Returns the backend, which holds the screen of every wait.
struct RoutineRun {
    std::vector<Screen> waits;
    std::vector<std::optional<ShownMenu>> menus;  // as ScriptedBackend::menus()
    Screen screen;  // the console's model when the routine returned or ended
    bool ended = false;
    ProgramEnd end;
    bool keys_left = false;
};
template <typename Routine>
RoutineRun run_routine(std::vector<KeyEvent> script, Routine routine) {
    ScriptedBackend backend(std::move(script));
    console().attach(&backend);
    RoutineRun run;
    try {
        routine();
    } catch (const ProgramEnd& end) {
        run.ended = true;
        run.end = end;
    }
    console().attach(nullptr);
    run.waits = backend.waits();
    run.menus = backend.menus();
    run.screen = console().screen();
    run.keys_left = backend.keys_left();
    return run;
}

}  // namespace zolm::test
