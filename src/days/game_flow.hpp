#pragma once
#include <cstdint>

#include "console/backend.hpp"
#include "console/console.hpp"

namespace zolm {

// The loop of days: a day screen until the minutes are spent, then the night,
// until the rating reaches 100 or falls to 0.
void run_game();

// One whole game on `backend`, from the colour question to the credits, with the
// generator seeded by `seed` and the number read from the "debug" file. Returns
// how the program is to end.
ProgramEnd play_game(Backend& backend, std::uint64_t seed, std::int32_t debug_value);

}  // namespace zolm
