#pragma once
// What the page's screen needs to show a new picture: the rows that changed since the
// last one it was given, each as its text and its colour runs, in the compact form the
// page's side of the backend reads (web_glue.js). Pure: no page, no heap.
#include <string>

#include "console/screen.hpp"

namespace zolm {

// For each row of `want` that differs from `shown` (a character or a colour, blanks
// included: the page keeps the colours as the game set them), in order:
//   row (1-25), the row's 80 characters, the number of runs, then per run its
//   length and colour (0-15, or kDefaultColor); the runs cover the row from column 1.
// Copies those rows into `shown`. Empty when no row changed.
std::string row_changes(const Screen& want, Screen& shown);

}  // namespace zolm
