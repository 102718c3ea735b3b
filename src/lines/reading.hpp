#pragma once
// What a screen reader is told of the game in a page: at each wait for the player, one
// announcement of what changed since the last one, and what the page's reading keys say
// when asked: the whole screen, the status panel and the waiting menu's entries. Spoken
// text, not a picture: lines without their leading and trailing blanks, by region as
// screen_change reads them. Pure: the caller tells it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "lines/screen_change.hpp"

namespace zolm {

// "Internet, 2 of 4".
std::string entry_said(const MarkedEntry& entry);

// What to say of `change` after a key: the marked entry when only the marker moved;
// else the lines that changed, as screen_change orders them (a figure that changed is
// said with its line's words: "Fan loyalty: 22.10"). When nothing that is not blank
// changed, the marked entry again where a menu waits, so that every key of a menu is
// answered; else nothing.
std::vector<std::string> announcement(const ScreenChange& change);

// Every line that is not blank, the menus and messages first, then the panel's; then
// the marked entry of a waiting menu.
std::vector<std::string> screen_said(const Screen& screen, const MenuView* menu,
                                     const std::optional<PanelPlace>& panel);

// The panel's lines that are not blank, top to bottom, or that there is no panel.
std::vector<std::string> panel_said(const Screen& screen, const std::optional<PanelPlace>& panel);

// The waiting menu's entries, in order, the one under the marker said so.
std::vector<std::string> menu_said(const MenuView* menu);

// What one wait has to say.
struct Reading {
    std::vector<std::string> announcement;  // empty: nothing to announce
    std::vector<std::string> screen;        // the whole screen
    std::vector<std::string> panel;         // the status panel, or that there is none
    std::vector<std::string> menu;          // the waiting menu, or that none waits
};

// Keeps what has been announced, so that each announcement says what changed since the
// one before, however many keys were answered in between without one.
class Announcer {
public:
    // `find_panel` says where a screen shows its panel (none: no screen has one).
    explicit Announcer(PanelFinder find_panel = {}) : find_panel_(std::move(find_panel)) {}
    // At a wait for the player: `screen` with the menu that waits on it (null: none).
    Reading reading(const Screen& screen, const MenuView* menu);

private:
    PanelFinder find_panel_;
    Screen said_{};  // what has been announced: at first, a blank screen
};

}  // namespace zolm
