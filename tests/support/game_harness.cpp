#include "support/game_harness.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "console/menu.hpp"
#include "days/game_flow.hpp"

namespace zolm::test {

KeyEvent ScriptedBackend::wait_key(const Screen& screen) {
    last_ = screen;
    waits_.push_back(screen);
    menus_.push_back(std::exchange(menu_, std::nullopt));
    if (next_ >= keys_.size()) return KeyEvent::interrupt();
    return keys_[next_++];
}

void ScriptedBackend::menu_shown(const MenuWait& wait) {
    ShownMenu shown;
    shown.marker_column = wait.menu.marker_column;
    shown.text_column = wait.menu.text_column;
    shown.entries = wait.menu.entries;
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

GameRun play(std::uint64_t seed, std::int32_t debug_value, std::vector<KeyEvent> script) {
    ScriptedBackend backend(std::move(script));
    GameRun run;
    run.end = play_game(backend, seed, debug_value);
    run.waits = backend.waits();
    run.menus = backend.menus();
    run.final_screen = backend.last_screen();
    return run;
}

std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) text += screen.at(column, row).ch;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string screen_text(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += row_text(screen, row) + "\n";
    return text;
}

std::uint16_t ScriptedRandom::draw(std::uint16_t n) {
    asked_.push_back(n);
    if (next_ >= draws_.size()) {
        ADD_FAILURE() << "unexpected draw Random(" << n << ") after " << draws_.size() << " draws";
        return n > 1 ? 1 : 0;  // not 0, so that a draw repeated until not 0 ends
    }
    const Draw d = draws_[next_++];
    EXPECT_EQ(d.n, n) << "draw " << next_ << " asked Random(" << n << "), expected Random(" << d.n
                      << ")";
    return d.value;
}

}  // namespace zolm::test
