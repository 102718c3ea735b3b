/*
 * Compares two screens row by row as plain text and sorts the differences into lines left of the
 * panel and lines of the panel. Both screens pass through full_row, which gives rows of equal
 * length, so columns can be compared and cut by index. whole_screen is the same comparison against
 * a fresh Screen, so the two share their order and trimming.
 */
#include "lines/screen_change.hpp"

#include <algorithm>

#include "console/menu.hpp"

namespace zolm {

namespace {

std::string trimmed(std::string text) {
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string full_row(const Screen& screen, int row) {
    std::string text(kColumns, ' ');
    for (int c = 1; c <= kColumns; ++c) {
        const char ch = screen.at(c, row).ch;
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not. Two
        // different unprintable bytes both read '?', so a swap between them is no change.
        text[c - 1] = ch >= 0x20 && ch < 0x7f ? ch : '?';
    }
    return text;
}

// Whether every cell that differs lies in `column` (from 1).
bool differs_only_at(const std::string& before, const std::string& now, int column) {
    for (std::size_t c = 0; c < now.size(); ++c)
        if (before[c] != now[c] && static_cast<int>(c) + 1 != column) return false;
    return true;
}

std::optional<MarkedEntry> marked_entry(const MenuView* menu) {
    // Guards the index below: a marker on no entry, or past the last one, gives nullopt.
    if (menu == nullptr || menu->marked < 1 || menu->marked > static_cast<int>(menu->entries.size()))
        return std::nullopt;
    return MarkedEntry{menu->entries[static_cast<std::size_t>(menu->marked - 1)], menu->marked,
                       static_cast<int>(menu->entries.size())};
}

bool entry_row(const MenuView* menu, int row) {
    return menu != nullptr && std::find(menu->rows.begin(), menu->rows.end(), row) != menu->rows.end();
}

}  // namespace

MenuView view_of(const MenuWait& wait) {
    MenuView view;
    view.marker_column = wait.menu.marker_column;
    for (std::size_t i = 0; i < wait.menu.entries.size(); ++i) {
        // row_of is asked with numbers from 1, while the vector counts from 0.
        view.rows.push_back(wait.menu.row_of(static_cast<std::uint8_t>(i + 1)));
        view.entries.push_back(trimmed(wait.menu.entries[i]));
    }
    view.marked = wait.marked;
    return view;
}

std::string row_text(const Screen& screen, int row) { return trimmed(full_row(screen, row)); }

ScreenChange screen_change(const Screen& before, const Screen& now, const MenuView* menu,
                           const std::optional<PanelPlace>& panel) {
    ScreenChange change;
    change.marked = marked_entry(menu);
    std::vector<ChangedLine> panel_lines;
    bool any = false;
    bool marker_only = menu != nullptr;
    for (int row = 1; row <= kRows; ++row) {
        const std::string was = full_row(before, row);
        const std::string is = full_row(now, row);
        if (was == is) continue;
        any = true;
        // One changed row outside the menu, or one cell beside the marker, turns this off for the
        // rest of the loop.
        marker_only = marker_only && entry_row(menu, row) &&
                      differs_only_at(was, is, menu->marker_column);
        // Beside the panel a row is two lines, each said when it changed.
        const std::size_t split =
            panel && panel->holds_row(row)
                ? static_cast<std::size_t>(std::clamp(panel->column - 1, 0, kColumns))
                : is.size();
        // With the panel at column 60 the split is 59: indexes 0 to 58 belong here, the rest to
        // the panel. A part that became blank is not listed, yet `any` is already set.
        if (std::string text = trimmed(is.substr(0, split));
            !text.empty() && was.compare(0, split, is, 0, split) != 0)
            change.lines.push_back({row, false, std::move(text)});
        // Without a panel on this row the split is the row's length, so this part is empty and
        // adds nothing.
        if (std::string text = trimmed(is.substr(split));
            !text.empty() && was.compare(split, std::string::npos, is, split) != 0)
            panel_lines.push_back({row, true, std::move(text)});
    }
    change.lines.insert(change.lines.end(), panel_lines.begin(), panel_lines.end());
    // Without `any`, two equal screens with a menu would count as a marker move.
    change.marker_only = any && marker_only;
    return change;
}

ScreenChange whole_screen(const Screen& now, const MenuView* menu,
                          const std::optional<PanelPlace>& panel) {
    ScreenChange change = screen_change(Screen{}, now, menu, panel);
    change.marker_only = false;
    return change;
}

}  // namespace zolm
