/*
 * Feeds a game scripted keys and keeps the screen and menu of each wait for the test to look at
 * afterwards. menu_shown holds a menu until the next wait_key, which files it with that wait's
 * screen.
 */
#include "support/scripted_backend.hpp"

#include <utility>

#include "console/menu.hpp"

namespace zolm::test {

KeyEvent ScriptedBackend::wait_key(const Screen& screen) {
    last_ = screen;
    waits_.push_back(screen);
    // Pushed at each wait, with or without a menu, so that menus_[i] belongs to waits_[i]; the
    // exchange keeps an old menu from showing up again at the next wait.
    menus_.push_back(std::exchange(menu_, std::nullopt));
    if (next_ >= keys_.size()) return KeyEvent::interrupt();
    return keys_[next_++];
}

void ScriptedBackend::menu_shown(const MenuWait& wait) {
    ShownMenu shown;
    shown.marker_column = wait.menu.marker_column;
    shown.text_column = wait.menu.text_column;
    shown.entries = wait.menu.entries;
    // row_of counts entries from 1.
    for (std::size_t i = 1; i <= shown.entries.size(); ++i)
        shown.rows.push_back(wait.menu.row_of(static_cast<std::uint8_t>(i)));
    shown.marked = wait.marked;
    menu_ = shown;
}

std::vector<KeyEvent> keys(std::string_view codes) {
    std::vector<KeyEvent> result;
    for (char ch : codes) result.push_back(KeyEvent::key(static_cast<std::uint8_t>(ch)));
    return result;
}

std::string describe(const std::optional<KeyEvent>& event) {
    if (!event) return "none";
    if (event->type == KeyEvent::Type::Interrupt) return "INT";
    std::string text;
    for (int i = 0; i < event->count; ++i)
        text += (i > 0 ? "," : "") + std::to_string(event->codes[static_cast<std::size_t>(i)]);
    return text;
}

std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) text += screen.at(column, row).ch;
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is "".
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string screen_text(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += row_text(screen, row) + "\n";
    return text;
}

}  // namespace zolm::test
