#pragma once
#include <cstdint>

namespace zolm {

// Loyalty, time left, rating, version and date at column 45, rows 1 to 5; in debug
// mode also the hidden counts on rows 7 to 9. A negative minutes_left becomes 0.
void draw_status_panel();

// Released and actual bugs at (45, row), found bugs on the row below.
void draw_bug_lines(std::uint8_t row);

// Known reports of each kind and the progress of its current item, five lines.
void draw_knowledge_panel(std::uint8_t column, std::uint8_t row);

// "Gamma 5" below 1.0, "1.25" from 1.0 on: the version as players see it.
void write_version();

}  // namespace zolm
