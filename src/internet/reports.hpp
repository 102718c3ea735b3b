#pragma once
#include <array>
#include <cstdint>

#include "game/game_state.hpp"

namespace zolm {

// Reports that reach the developer join the known ones; the bug reports also wait
// for the next update of the public bug database.
void receive_reports(const PerKind<std::int32_t>& count);

// "There were:" and a line per kind: its count, then its text.
void write_report_counts(const PerKind<std::int32_t>& count,
                         const std::array<const char*, 5>& texts);

}  // namespace zolm
