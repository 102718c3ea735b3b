/*
 * Turns successive screens into text, giving what changed since the last frame or, on request, the
 * whole of the last screen.
 */
#include "lines/line_writer.hpp"

namespace zolm {

std::string format_lines(const ScreenChange& change) {
    std::string text;
    for (const ChangedLine& line : change.lines) text += line.text + '\n';
    if (change.marked) text += "> " + change.marked->text + '\n';
    if (!text.empty()) text += '\n';
    return text;
}

std::string LineWriter::frame(const Screen& screen) {
    const bool same = screen.cells == said_.cells;
    // An unchanged screen is still compared when a new menu is pending.
    if (same && !next_menu_) return "";
    menu_ = std::move(next_menu_);
    next_menu_.reset();
    const ScreenChange change =
        screen_change(said_, screen, menu_ ? &*menu_ : nullptr, panel_of(screen));
    // Stored only after the comparison, which needs the previous screen.
    said_ = screen;
    return format_lines(change);
}

std::string LineWriter::whole() const {
    return format_lines(whole_screen(said_, menu_ ? &*menu_ : nullptr, panel_of(said_)));
}

std::optional<PanelPlace> LineWriter::panel_of(const Screen& screen) const {
    return find_panel_ ? find_panel_(screen) : std::nullopt;
}

}  // namespace zolm
