#pragma once
// The cursor menus. Each menu is written down once, as a Menu: that one description
// draws its entries and drives the one selector, which moves a ">" marker up and down
// a column beside them.
#include <cstdint>
#include <string>
#include <vector>

namespace zolm {

struct Menu {
    std::int16_t marker_column = 1;  // where the ">" stands
    std::int16_t text_column = 3;    // where each entry's text begins
    std::int16_t top_row = 5;        // the first entry's row
    std::int16_t step = 2;           // rows from one entry to the next
    std::vector<std::string> entries{};
    std::uint8_t start_entry = 1;  // where the marker stands when the selector begins

    std::int16_t bottom_row() const;
    // The row of an entry (from 1), on 8-bit values as the game remembers rows.
    std::uint8_t row_of(std::uint8_t entry) const;
    // The entry whose row is `row`, or 0 when no entry is there.
    std::uint8_t entry_on(std::int16_t row) const;
};

// Each entry at its row, followed by a line end.
void draw_menu(const Menu& menu);

// Yields 0 for cancel ("w") or the number, from 1, of the entry confirmed with "x" or
// Ctrl+Enter. The entries must already be on the screen. The marker starts on
// `start_row`; a row off the entries (only a caller's mistake) is kept until the first
// key moves or wraps it, and a confirmed row between two entries counts as the upper.
unsigned menu_select(const Menu& menu, std::int16_t start_row);
inline unsigned menu_select(const Menu& menu) {
    return menu_select(menu, menu.row_of(menu.start_entry));
}

// The screen row of an entry, on 8-bit values.
std::uint8_t menu_row(std::uint8_t entry, std::uint8_t top_row, std::uint8_t step);

}  // namespace zolm
