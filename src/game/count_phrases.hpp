#pragma once
// Counts of several kinds written as one phrase, the way the game's lists read.
#include "console/console.hpp"
#include "game/game_state.hpp"

namespace zolm {

// "3 minor and 1 major": the two bug kinds' counts.
template <typename T>
void write_minor_and_major(const PerBug<T>& counts) {
    write_integer(counts[ReportKind::MinorBug]);
    write_text(" minor and ");
    write_integer(counts[ReportKind::MajorBug]);
    write_text(" major");
}

// "4 minor, 2 major and 1 global": the three feature kinds' counts.
template <typename T>
void write_minor_major_and_global(const PerFeature<T>& counts) {
    write_integer(counts[ReportKind::MinorRfe]);
    write_text(" minor, ");
    write_integer(counts[ReportKind::MajorRfe]);
    write_text(" major and ");
    write_integer(counts[ReportKind::GlobalRfe]);
    write_text(" global");
}

}  // namespace zolm
