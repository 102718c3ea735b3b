/*
 * Compares the wanted picture with the last one told, row by row, and writes each differing row as
 * text plus colour runs. The same pass copies it into `shown`, so the next call reports only later
 * changes.
 */
#include "web/row_changes.hpp"

#include <algorithm>
#include <string_view>

namespace zolm {

namespace {

void write_runs(Json& message, const Cell* cells) {
    message.key("runs").open_array();
    for (int start = 0; start < kColumns;) {
        // A run starts one cell long and grows while the colour holds: 5 cells of colour 7, then
        // 75 default ones, give [[5,7],[75,null]].
        int end = start + 1;
        while (end < kColumns && cells[end].color == cells[start].color) ++end;
        message.open_array().number(end - start);
        if (cells[start].color < kDefaultColor) message.number(cells[start].color);
        else message.null();
        message.close_array();
        start = end;
    }
    message.close_array();
}

}  // namespace

int write_row_changes(Json& message, const Screen& want, Screen& shown) {
    int changed = 0;
    message.key("rows").open_array();
    for (int row = 1; row <= kRows; ++row) {
        const Cell* cells = &want.at(1, row);
        Cell* seen = &shown.at(1, row);
        if (std::equal(cells, cells + kColumns, seen)) continue;
        std::copy(cells, cells + kColumns, seen);
        ++changed;
        std::string text;
        for (int i = 0; i < kColumns; ++i) text += cells[i].ch;
        message.open_object().key("row").number(row).key("text").chars(text);
        write_runs(message, cells);
        message.close_object();
    }
    message.close_array();
    // A cursor that only moved still returns 0, and `shown` now has its new place, so a caller
    // must compare cursors before the call.
    shown.cursor_column = want.cursor_column;
    shown.cursor_row = want.cursor_row;
    message.key("cursor").open_array().number(want.cursor_column).number(want.cursor_row).close_array();
    return changed;
}

}  // namespace zolm
