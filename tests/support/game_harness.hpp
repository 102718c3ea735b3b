#pragma once
// Whole games in-process, by seed and keys; with the scripted keys and draws that
// routines are tested with.
#include <cstdint>
#include <optional>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"
#include "support/scripted_backend.hpp"
#include "support/scripted_random.hpp"

namespace zolm::test {

struct GameRun {
    ProgramEnd end;
    std::vector<Screen> waits;
    std::vector<std::optional<ShownMenu>> menus;  // as ScriptedBackend::menus()
    Screen final_screen;
};

// Plays a whole game from its seed: the keys run out as an interrupt (status 255).
GameRun play(std::uint64_t seed, std::int32_t debug_value, std::vector<KeyEvent> keys);

}  // namespace zolm::test
