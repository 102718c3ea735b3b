#pragma once
// Small starting points for tests of single routines.
#include <cstdint>
#include <string>

#include "frame/screen.hpp"

namespace zolm::test {

// The game as new_game leaves it, with these bug counts drawn, cyan text, and the
// screen cleared as at the start of the first day.
void start_new_game(std::uint16_t minor_bugs = 12, std::uint16_t major_bugs = 5);

// `length` characters of `row` from `column`.
std::string text_at(const Screen& screen, int column, int row, int length);

}  // namespace zolm::test
