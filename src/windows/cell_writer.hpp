#pragma once
// The console's own cells, for a console that does not read escape sequences: what
// it shows is remembered, so that each flush writes only the cells that changed. Pure:
// the backend writes the runs with the console's cell calls.
#include <vector>

#include "console/screen.hpp"

namespace zolm {

// Cells to write in one call: `cells` from (`column`, `row`) on, 1-based.
struct CellRun {
    int row = 1;
    int column = 1;
    std::vector<Cell> cells;
};

class CellWriter {
public:
    // Rows the window has: rows of the picture beyond them are not drawn.
    void set_rows(int rows);
    // What the console shows is unknown: the next flush draws every row (and the
    // caller clears the window first).
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }

    // For each row that changed, its run from the first changed cell to the last.
    std::vector<CellRun> flush(const Screen& screen);

    // The lowest drawn row with something on it, 0 when none: the shell goes on below.
    int last_row_used() const;

private:
    Screen shown_{};
    bool valid_ = false;
    int rows_ = kRows;
};

}  // namespace zolm
