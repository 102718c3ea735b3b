#pragma once
// A board's ranking as text: an aligned table for a person, CSV for a spreadsheet.
// Names are shown as messages quote outside text: no byte of one reaches the terminal
// as a control.
#include <string>

#include "app/board.hpp"

namespace zolm {

std::string board_table(const BoardRanking& board);
std::string board_csv(const BoardRanking& board);

}  // namespace zolm
