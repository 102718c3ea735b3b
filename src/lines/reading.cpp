#include "lines/reading.hpp"

namespace zolm {

namespace {

std::string stripped(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? "" : text.substr(from);
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

std::string entry_said(const MarkedEntry& entry) {
    return entry.text + ", " + std::to_string(entry.number) + " of " + std::to_string(entry.count);
}

std::vector<std::string> announcement(const ScreenChange& change) {
    std::vector<std::string> said;
    if (change.marker_only && change.marked) return {entry_said(*change.marked)};
    for (const ChangedRow& row : change.rows)
        said.push_back(change.figures_only ? joined(row.words) : stripped(row.text));
    if (said.empty() && change.marked) said.push_back(entry_said(*change.marked));
    return said;
}

std::vector<std::string> screen_said(const Screen& screen, const MenuView* menu) {
    const ScreenChange whole = whole_screen(screen, menu);
    std::vector<std::string> said;
    for (const ChangedRow& row : whole.rows) said.push_back(stripped(row.text));
    if (whole.marked) said.push_back(entry_said(*whole.marked));
    return said;
}

std::vector<std::string> menu_said(const MenuView* menu) {
    if (menu == nullptr || menu->entries.empty()) return {"No menu is waiting for a choice."};
    std::vector<std::string> said;
    for (std::size_t i = 0; i < menu->entries.size(); ++i) {
        const bool marked = static_cast<int>(i) + 1 == menu->marked;
        said.push_back(menu->entries[i] + (marked ? ", marked" : ""));
    }
    return said;
}

Reading Announcer::reading(const Screen& screen, const MenuView* menu,
                           std::vector<std::string> panel) {
    Reading reading;
    reading.announcement = announcement(screen_change(said_, screen, menu));
    reading.screen = screen_said(screen, menu);
    if (panel.empty()) panel.push_back("No status panel on this screen.");
    reading.panel = std::move(panel);
    reading.menu = menu_said(menu);
    said_ = screen;
    return reading;
}

}  // namespace zolm
