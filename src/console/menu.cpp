/*
 * Places a menu's entries by one rule, row = top_row + (entry - 1) * step, and runs the marker
 * over those rows until a key confirms or cancels. The selector writes in the marker's column
 * alone, so the entries stay as drawn while it loops.
 */
#include "console/menu.hpp"

#include "console/console.hpp"

namespace zolm {

std::int16_t Menu::bottom_row() const {
    const auto count = static_cast<int>(entries.size());
    // With no entries this lies one step above top_row, so entry_on finds none.
    return static_cast<std::int16_t>(top_row + (count - 1) * step);
}

std::uint8_t Menu::row_of(std::uint8_t entry) const {
    return menu_row(entry, static_cast<std::uint8_t>(top_row), static_cast<std::uint8_t>(step));
}

std::uint8_t Menu::entry_on(std::int16_t row) const {
    if (row < top_row || row > bottom_row() || (row - top_row) % step != 0) return 0;
    return static_cast<std::uint8_t>((row - top_row) / step + 1);
}

void draw_menu(const Menu& menu) {
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        goto_xy(menu.text_column, menu.row_of(static_cast<std::uint8_t>(i + 1)));
        write_text(menu.entries[i]);
        end_line();
    }
}

unsigned menu_select(const Menu& menu, std::int16_t start_row) {
    const std::int16_t column = menu.marker_column;
    const std::int16_t top_row = menu.top_row;
    const std::int16_t bottom_row = menu.bottom_row();
    const std::int16_t step = menu.step;
    std::int16_t row = start_row;
    for (;;) {
        goto_xy(column, row);
        write_char('>');
        // Writing the marker moved the cursor on; this puts it back for the wait.
        goto_xy(column, row);
        const std::uint8_t key = console().read_key(MenuWait{menu, menu.entry_on(row)});
        goto_xy(column, row);
        // Erased before the key is looked at, so no marker remains on either return.
        write_char(' ');
        // An arrow key takes two reads: its 0 matches nothing here, then 'H' (up) or 'P' (down)
        // moves the marker.
        if (key == '8' || key == 'H') row = static_cast<std::int16_t>(row - step);
        if (key == '2' || key == 'P') row = static_cast<std::int16_t>(row + step);
        // With rows 5 to 11 and step 2, down from 11 gives 13 and wraps to 5.
        if (row > bottom_row) row = top_row;
        if (row < top_row) row = bottom_row;
        if (key == 'x' || key == 10) {
            const double entry = static_cast<double>(row - top_row) / step + 1;
            return static_cast<unsigned>(static_cast<int>(entry));
        }
        if (key == 'w') return 0;
    }
}

std::uint8_t menu_row(std::uint8_t entry, std::uint8_t top_row, std::uint8_t step) {
    return static_cast<std::uint8_t>((entry - 1) * step + top_row);
}

}  // namespace zolm
