#pragma once
// What a screen reader is told of the game in a page: at each wait for the player, one
// announcement of what changed since the last one, and what the page's reading keys say
// when asked: the whole screen, the status panel and the waiting menu's entries. Spoken text, not a
// picture: rows without their leading and trailing blanks. Pure: the caller tells it.
#include <optional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "lines/screen_change.hpp"

namespace zolm {

// "Internet, 2 of 4".
std::string entry_said(const MarkedEntry& entry);

// What to say of `change` after a key: the marked entry when only the marker moved;
// the figures alone (one line per row) when only figures changed; else the rows that
// changed, top to bottom. When nothing that is not blank changed, the marked entry
// again where a menu waits, so that every key of a menu is answered; else nothing.
std::vector<std::string> announcement(const ScreenChange& change);

// Every row that is not blank, top to bottom, then the marked entry of a waiting menu.
std::vector<std::string> screen_said(const Screen& screen, const MenuView* menu);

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
    // At a wait for the player: `screen` with the menu that waits on it (null: none)
    // and its status panel's lines (empty: it has none).
    Reading reading(const Screen& screen, const MenuView* menu, std::vector<std::string> panel);

private:
    Screen said_{};  // what has been announced: at first, a blank screen
};

}  // namespace zolm
