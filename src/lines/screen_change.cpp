#include "lines/screen_change.hpp"

#include <algorithm>

#include "console/menu.hpp"

namespace zolm {

namespace {

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool has_digit(const std::string& word) {
    return std::any_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

struct RowDiff {
    std::vector<std::string> words;  // changed words of the row now
    bool all_in_words = true;        // every changed cell lies in or beside one of them
    bool marker_column_only = true;  // every changed cell lies in the marker column
};

// A word is changed when a cell of it, or the cell just before or after it (a figure
// that grew or shrank), changed.
RowDiff diff_row(const std::string& before, const std::string& now, int marker_column) {
    RowDiff diff;
    std::vector<bool> changed(kColumns, false);
    std::vector<bool> covered(kColumns, false);
    for (int c = 0; c < kColumns; ++c) {
        changed[c] = before[c] != now[c];
        if (changed[c] && c + 1 != marker_column) diff.marker_column_only = false;
    }
    for (int start = 0; start < kColumns;) {
        if (now[start] == ' ') {
            ++start;
            continue;
        }
        int end = start;
        while (end < kColumns && now[end] != ' ') ++end;
        const int from = std::max(start - 1, 0);
        const int to = std::min(end + 1, kColumns);
        if (std::any_of(changed.begin() + from, changed.begin() + to, [](bool b) { return b; })) {
            diff.words.push_back(now.substr(start, end - start));
            std::fill(covered.begin() + from, covered.begin() + to, true);
        }
        start = end;
    }
    for (int c = 0; c < kColumns; ++c)
        if (changed[c] && !covered[c]) diff.all_in_words = false;
    return diff;
}

std::string full_row(const Screen& screen, int row) {
    std::string text(kColumns, ' ');
    for (int c = 1; c <= kColumns; ++c) {
        const char ch = screen.at(c, row).ch;
        text[c - 1] = ch >= 0x20 && ch < 0x7f ? ch : '?';
    }
    return text;
}

}  // namespace

MenuView view_of(const MenuWait& wait) {
    MenuView view;
    view.marker_column = wait.menu.marker_column;
    for (std::size_t i = 0; i < wait.menu.entries.size(); ++i) {
        view.rows.push_back(wait.menu.row_of(static_cast<std::uint8_t>(i + 1)));
        view.entries.push_back(trimmed(wait.menu.entries[i]));
    }
    view.marked = wait.marked;
    return view;
}

std::string row_text(const Screen& screen, int row) { return trimmed(full_row(screen, row)); }

ScreenChange screen_change(const Screen& before, const Screen& now, const MenuView* menu) {
    ScreenChange change;
    if (menu != nullptr && menu->marked >= 1 &&
        menu->marked <= static_cast<int>(menu->entries.size())) {
        change.marked = MarkedEntry{menu->entries[static_cast<std::size_t>(menu->marked - 1)],
                                    menu->marked, static_cast<int>(menu->entries.size())};
    }
    bool any = false;
    bool marker_only = menu != nullptr;
    bool figures_only = true;
    for (int row = 1; row <= kRows; ++row) {
        const std::string was = full_row(before, row);
        const std::string is = full_row(now, row);
        if (was == is) continue;
        any = true;
        RowDiff diff = diff_row(was, is, menu != nullptr ? menu->marker_column : 0);
        const bool entry_row = menu != nullptr && std::find(menu->rows.begin(), menu->rows.end(),
                                                            row) != menu->rows.end();
        marker_only = marker_only && entry_row && diff.marker_column_only;
        figures_only = figures_only && diff.all_in_words &&
                       std::all_of(diff.words.begin(), diff.words.end(), has_digit);
        std::string text = trimmed(is);
        if (!text.empty()) change.rows.push_back({row, std::move(text), std::move(diff.words)});
    }
    change.marker_only = any && marker_only;
    change.figures_only = any && figures_only;
    return change;
}

ScreenChange whole_screen(const Screen& now, const MenuView* menu) {
    ScreenChange change = screen_change(Screen{}, now, menu);
    change.marker_only = false;
    change.figures_only = false;
    return change;
}

}  // namespace zolm
