#include "console/menu.hpp"

#include "console/console.hpp"

namespace zolm {

unsigned menu_select(std::int16_t column, std::int16_t top_row, std::int16_t start_row,
                     std::int16_t bottom_row, std::int16_t step) {
    std::int16_t row = start_row;
    for (;;) {
        goto_xy(column, row);
        write_char('>');
        goto_xy(column, row);
        const std::uint8_t key = read_key();
        goto_xy(column, row);
        write_char(' ');
        if (key == '8' || key == 'H') row = static_cast<std::int16_t>(row - step);
        if (key == '2' || key == 'P') row = static_cast<std::int16_t>(row + step);
        if (row > bottom_row) row = top_row;
        if (row < top_row) row = bottom_row;
        if (key == 'x' || key == 10) {
            const double entry = static_cast<double>(row - top_row) / step + 1;
            return static_cast<unsigned>(static_cast<int>(entry));
        }
        if (key == 'w') return 0;
    }
}

std::uint8_t menu_row(std::uint8_t entry, std::uint8_t top_row, std::uint8_t step) {
    return static_cast<std::uint8_t>((entry - 1) * step + top_row);
}

}  // namespace zolm
