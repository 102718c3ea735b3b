#pragma once
// What changed on the screen from one wait to the next, in reading order: what the
// line mode writes after a key and what a screen reader is told. Text only: a colour
// is not read out, so a row whose characters stay is no change. Pure: two screens and
// the menu in, a small result out, for a terminal's lines or a page's announcement.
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

struct ChangedRow {
    int row = 0;                     // 1 to 25
    std::string text;                // the row now, trailing blanks cut
    std::vector<std::string> words;  // its words that are new or changed, left to right
};

// The entry under a menu's marker: "Internet", 2 of 4.
struct MarkedEntry {
    std::string text;
    int number = 0;
    int count = 0;
    friend bool operator==(const MarkedEntry&, const MarkedEntry&) = default;
};

struct ScreenChange {
    std::vector<ChangedRow> rows;       // top to bottom; a row left blank is not said
    std::optional<MarkedEntry> marked;  // when a menu waits with its marker on an entry
    bool marker_only = false;   // something changed, all of it in the menu's marker column
    bool figures_only = false;  // something changed, and every changed word holds a digit
};

// From `before` to `now`, with the menu that waits on `now` (null: none).
ScreenChange screen_change(const Screen& before, const Screen& now, const MenuView* menu);
// All of `now`, as if the screen before had been blank.
ScreenChange whole_screen(const Screen& now, const MenuView* menu);

// One row's text, trailing blanks cut; a byte that is not printable ASCII reads '?',
// so that no control byte reaches a terminal as text.
std::string row_text(const Screen& screen, int row);

}  // namespace zolm
