/*
 * Runs one game on a backend and turns its end into a return value: the ending screens throw
 * ProgramEnd, which passes up through the loop of days and is caught here.
 */
#include "days/game_flow.hpp"

#include "days/day_screen.hpp"
#include "days/end_of_day.hpp"
#include "days/new_game.hpp"
#include "endings/endings.hpp"
#include "game/game_state.hpp"
#include "game/random.hpp"

namespace zolm {

void run_game() {
    for (;;) {
        clear_screen();
        // A declined quit leaves day_screen with minutes still on the clock, so the same day
        // resumes without a night.
        do {
            day_screen();
        } while (game.minutes_left > 0);
        end_of_day();
        if (game_decided()) return;
    }
}

ProgramEnd play_game(Backend& backend, std::uint64_t seed, std::int32_t debug_value) {
    console().reset();
    console().attach(&backend);
    reset_game(debug_value);
    set_random_source(nullptr);
    seed_random(seed);
    ProgramEnd end{0};
    try {
        new_game();
        run_game();
        end_game_if_decided();
    } catch (const ProgramEnd& thrown) {
        end = thrown;
    }
    console().show();  // the last screen stays visible
    console().attach(nullptr);
    return end;
}

}  // namespace zolm
