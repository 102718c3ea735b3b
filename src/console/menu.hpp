#pragma once
// The one cursor selector of every menu: a ">" marker moved up and down a column.
#include <cstdint>

namespace zolm {

// Yields 0 for cancel ("w") or the number, from 1, of the entry confirmed with
// "x" or Ctrl+Enter. The entries must already be on the screen.
unsigned menu_select(std::int16_t column, std::int16_t top_row, std::int16_t start_row,
                     std::int16_t bottom_row, std::int16_t step);

// The screen row of an entry, on 8-bit values.
std::uint8_t menu_row(std::uint8_t entry, std::uint8_t top_row, std::uint8_t step);

}  // namespace zolm
