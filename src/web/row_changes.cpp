#include "web/row_changes.hpp"

#include <algorithm>
#include <cstdint>

namespace zolm {

std::string row_changes(const Screen& want, Screen& shown) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        const Cell* cells = &want.at(1, row);
        Cell* seen = &shown.at(1, row);
        if (std::equal(cells, cells + kColumns, seen)) continue;
        std::copy(cells, cells + kColumns, seen);
        out += static_cast<char>(row);
        for (int i = 0; i < kColumns; ++i) out += cells[i].ch;
        const std::size_t count_at = out.size();
        out += '\0';
        int runs = 0;
        for (int start = 0; start < kColumns;) {
            int end = start + 1;
            while (end < kColumns && cells[end].color == cells[start].color) ++end;
            out += static_cast<char>(end - start);
            out += static_cast<char>(cells[start].color);
            ++runs;
            start = end;
        }
        out[count_at] = static_cast<char>(runs);
    }
    return out;
}

}  // namespace zolm
