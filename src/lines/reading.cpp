/*
 * Turns the comparisons from screen_change into the phrases a screen reader speaks.
 * Announcer::reading looks for the panel once and gives that place to each step, so the answers
 * agree on it. The announcement is measured against said_, the screen of the call before; the
 * screen, panel and menu answers come from the current screen and menu alone.
 */
#include "lines/reading.hpp"

namespace zolm {

namespace {

// Cuts only the front: the texts passed in come from screen_change with their ends already
// trimmed.
std::string stripped(const std::string& text) {
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? "" : text.substr(from);
}

}  // namespace

std::string entry_said(const MarkedEntry& entry) {
    return entry.text + ", " + std::to_string(entry.number) + " of " + std::to_string(entry.count);
}

std::vector<std::string> announcement(const ScreenChange& change) {
    // A moved marker changes two rows, the one it left and the one it reached; naming the entry
    // replaces reading both.
    if (change.marker_only && change.marked) return {entry_said(*change.marked)};
    std::vector<std::string> said;
    for (const ChangedLine& line : change.lines) said.push_back(stripped(line.text));
    if (said.empty() && change.marked) said.push_back(entry_said(*change.marked));
    return said;
}

std::vector<std::string> screen_said(const Screen& screen, const MenuView* menu,
                                     const std::optional<PanelPlace>& panel) {
    const ScreenChange whole = whole_screen(screen, menu, panel);
    std::vector<std::string> said;
    for (const ChangedLine& line : whole.lines) said.push_back(stripped(line.text));
    if (whole.marked) said.push_back(entry_said(*whole.marked));
    return said;
}

std::vector<std::string> panel_said(const Screen& screen, const std::optional<PanelPlace>& panel) {
    std::vector<std::string> said;
    // The menu is null because only panel lines are kept here.
    for (const ChangedLine& line : whole_screen(screen, nullptr, panel).lines)
        if (line.panel) said.push_back(stripped(line.text));
    if (said.empty()) said.push_back("No status panel on this screen.");
    return said;
}

std::vector<std::string> menu_said(const MenuView* menu) {
    if (menu == nullptr || menu->entries.empty()) return {"No menu is waiting for a choice."};
    std::vector<std::string> said;
    for (std::size_t i = 0; i < menu->entries.size(); ++i) {
        // Indexes count from 0 and `marked` from 1, so a `marked` of 0 matches no entry.
        const bool marked = static_cast<int>(i) + 1 == menu->marked;
        said.push_back(menu->entries[i] + (marked ? ", marked" : ""));
    }
    return said;
}

Reading Announcer::reading(const Screen& screen, const MenuView* menu) {
    const std::optional<PanelPlace> panel = find_panel_ ? find_panel_(screen) : std::nullopt;
    Reading reading;
    reading.announcement = announcement(screen_change(said_, screen, menu, panel));
    reading.screen = screen_said(screen, menu, panel);
    reading.panel = panel_said(screen, panel);
    reading.menu = menu_said(menu);
    // Must follow the comparison above, or the screen would be compared with itself.
    said_ = screen;
    return reading;
}

}  // namespace zolm
