/*
 * Runs one whole game on a scripted backend and copies out what that backend kept, since it is
 * gone once play returns.
 */
#include "support/game_harness.hpp"

#include "days/game_flow.hpp"

namespace zolm::test {

GameRun play(std::uint64_t seed, std::int32_t debug_value, std::vector<KeyEvent> script) {
    ScriptedBackend backend(std::move(script));
    GameRun run;
    run.end = play_game(backend, seed, debug_value);
    run.waits = backend.waits();
    run.menus = backend.menus();
    run.final_screen = backend.last_screen();
    return run;
}

}  // namespace zolm::test
