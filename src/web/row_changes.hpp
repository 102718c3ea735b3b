#pragma once
// What the page's screen needs to show a new picture: the rows that changed since the
// last one it was given, each as its text and its colour runs, written as the members
// of the page's paint message (web_glue.js). Pure: no page, no heap.
#include "console/screen.hpp"
#include "web/page_json.hpp"

namespace zolm {

// Writes "rows": each row of `want` that differs from `shown` (a character or a colour,
// blanks included: the page keeps the colours as the game set them), in order, as
// {"row": 1-25, "text": its 80 characters, "runs": [[length, colour], ...]} with colour
// 0-15 or null for the default one, the runs covering the row from column 1; then
// "cursor": [column, row]. Copies those rows and the cursor into `shown`. Returns how
// many rows changed.
int write_row_changes(Json& message, const Screen& want, Screen& shown);

}  // namespace zolm
