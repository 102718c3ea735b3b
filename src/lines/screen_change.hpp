#pragma once
// What changed on the screen from one wait to the next, in reading order: what the
// line mode writes after a key and what a screen reader is told. The screen is read by
// its regions: the menus and messages first, top to bottom (beside a panel, only the
// part of a row left of it), then the panel's own lines, so that no line holds both.
// Text only: a colour is not read out, so a line whose characters stay is no change.
// Pure: two screens, the menu and the panel's place in, a small result out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace zolm {

// A waiting menu, copied: the selector's MenuWait lives for one wait only.
struct MenuView {
    int marker_column = 1;
    std::vector<int> rows;             // each entry's row
    std::vector<std::string> entries;  // as the menu writes them, trailing blanks cut
    int marked = 0;                    // the entry under the marker, from 1; 0: none
};
MenuView view_of(const MenuWait& wait);

// Where a screen shows its panel, if it does: the layer that draws the panel knows.
using PanelFinder = std::function<std::optional<PanelPlace>(const Screen&)>;

// One line of a region: a whole row, the part of a row left of the panel, or the
// panel's part of it.
struct ChangedLine {
    int row = 0;         // 1 to 25
    bool panel = false;  // the panel's part of the row
    std::string text;    // from the region's first column, trailing blanks cut
    friend bool operator==(const ChangedLine&, const ChangedLine&) = default;
};

// The entry under a menu's marker: "Internet", 2 of 4.
struct MarkedEntry {
    std::string text;
    int number = 0;
    int count = 0;
    friend bool operator==(const MarkedEntry&, const MarkedEntry&) = default;
};

struct ScreenChange {
    // The menus' and messages' lines top to bottom, then the panel's; one left blank
    // is not said.
    std::vector<ChangedLine> lines;
    std::optional<MarkedEntry> marked;  // when a menu waits with its marker on an entry
    bool marker_only = false;  // something changed, all of it in the menu's marker column
};

// From `before` to `now`, with the menu that waits on `now` (null: none) and where
// `now` shows its panel.
ScreenChange screen_change(const Screen& before, const Screen& now, const MenuView* menu,
                           const std::optional<PanelPlace>& panel);
// All of `now`, as if the screen before had been blank.
ScreenChange whole_screen(const Screen& now, const MenuView* menu,
                          const std::optional<PanelPlace>& panel);

// One row's text, trailing blanks cut; a byte that is not printable ASCII reads '?',
// so that no control byte reaches a terminal as text.
std::string row_text(const Screen& screen, int row);

}  // namespace zolm
