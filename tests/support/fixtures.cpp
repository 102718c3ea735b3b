/*
 * Puts the shared game state and console where a test of one routine begins, by running new_game
 * itself on scripted keys and draws, and reads text back from a screen.
 */
#include "support/fixtures.hpp"

#include <gtest/gtest.h>

#include "frame/console.hpp"
#include "state/game_state.hpp"
#include "support/game_harness.hpp"

namespace zolm::test {

void start_new_game(std::uint16_t minor_bugs, std::uint16_t major_bugs) {
    console().reset();
    game = GameState{};
    game.last_main_action = 0;
    game.work_menu_row = 5;
    // The list also fixes the order: Random(30) must be drawn before Random(15).
    ScopedRandom draws({{30, minor_bugs}, {15, major_bugs}});
    const RoutineRun run = run_routine(keys("c "), new_game);
    ASSERT_FALSE(run.ended);
    ASSERT_TRUE(draws->all_used());
    clear_screen();
}

std::string text_at(const Screen& screen, int column, int row, int length) {
    std::string text;
    for (int c = column; c < column + length && c <= kColumns; ++c) text += screen.at(c, row).ch;
    return text;
}

}  // namespace zolm::test
