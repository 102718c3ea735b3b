#pragma once
// The line mode's text, for a screen reader, a braille display, a log or a slow line:
// nothing is drawn in place. Each frame says what changed since the last one, as plain
// lines: the changed lines of the menus and messages top to bottom, their blanks in
// front kept (they show the marker), then the panel's changed lines from its edge, then
// a waiting menu's marked entry as "> Entry", then an empty line that ends the frame.
// Pure: the caller writes the text.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "console/backend.hpp"
#include "console/screen.hpp"
#include "lines/screen_change.hpp"

namespace zolm {

// Ctrl+L, the usual "redraw": the line mode's own key, which says the whole screen
// again. No screen of the game needs it, and it is never given to the game.
inline constexpr std::uint8_t kWholeScreenKey = 12;

// One frame's lines: "" when there is nothing to say.
std::string format_lines(const ScreenChange& change);

class LineWriter {
public:
    // `find_panel` says where a screen shows its panel (none: no screen has one).
    explicit LineWriter(PanelFinder find_panel = {}) : find_panel_(std::move(find_panel)) {}
    // The menu that waits on the next frame's screen.
    void menu_shown(const MenuWait& wait) { next_menu_ = view_of(wait); }
    // What is new on `screen`: "" when it is the last frame's screen and no menu has
    // been shown since, as when a wait shows its screen again.
    std::string frame(const Screen& screen);
    // The last frame's screen again, all of it, with its menu.
    std::string whole() const;

private:
    std::optional<PanelPlace> panel_of(const Screen& screen) const;

    PanelFinder find_panel_;
    Screen said_{};  // what the lines have said so far: at first, a blank screen
    std::optional<MenuView> next_menu_;
    std::optional<MenuView> menu_;  // the menu of the last frame
};

}  // namespace zolm
