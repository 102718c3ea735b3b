/*
 * Remembers what the console shows and turns a new picture into at most one run of cells per row.
 * Setting the rows or invalidating drops trust in that copy; the next flush then returns each
 * drawn row whole and makes the copy valid again.
 */
#include "windows/cell_writer.hpp"

#include <algorithm>

namespace zolm {

namespace {

// A blank looks the same in every colour: the background is never set.
bool looks_same(const Cell& a, const Cell& b) {
    return a.ch == b.ch && (a.ch == ' ' || a.color == b.color);
}

}  // namespace

void CellWriter::set_rows(int rows) {
    rows_ = std::clamp(rows, 0, kRows);
    valid_ = false;
}

std::vector<CellRun> CellWriter::flush(const Screen& screen) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= rows_; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 1; column <= kColumns; ++column) {
            if (valid_ && looks_same(screen.at(column, row), shown_.at(column, row))) continue;
            if (first == 0) first = column;
            last = column;
        }
        if (first == 0) continue;
        CellRun run{row, first, {}};
        // Unchanged cells between the two ends go along: changes at columns 3 and 10 give one run
        // of 8 cells.
        for (int column = first; column <= last; ++column) {
            run.cells.push_back(screen.at(column, row));
            shown_.at(column, row) = screen.at(column, row);
        }
        runs.push_back(std::move(run));
    }
    valid_ = true;
    return runs;
}

int CellWriter::last_row_used() const {
    // The copy may be stale here, so no row counts as used.
    if (!valid_) return 0;
    for (int row = rows_; row >= 1; --row)
        for (int column = 1; column <= kColumns; ++column)
            if (shown_.at(column, row).ch != ' ') return row;
    return 0;
}

}  // namespace zolm
