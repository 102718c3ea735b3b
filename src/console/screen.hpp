#pragma once
// The 80x25 picture that the console model holds and a backend shows.
#include <array>
#include <cstdint>

namespace zolm {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Colour numbers 0..15 of the text palette; kDefaultColor is the terminal's own
// foreground, in force until the game chooses a colour.
constexpr std::uint8_t kDefaultColor = 16;

struct Cell {
    char ch = ' ';
    std::uint8_t color = kDefaultColor;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
    std::array<Cell, kColumns * kRows> cells{};
    int cursor_column = 1;  // 1-based
    int cursor_row = 1;     // 1-based

    Cell& at(int column, int row) { return cells[(row - 1) * kColumns + (column - 1)]; }
    const Cell& at(int column, int row) const {
        return cells[(row - 1) * kColumns + (column - 1)];
    }
    friend bool operator==(const Screen&, const Screen&) = default;
};

// Where a panel stands on a screen: columns `column` to 80 of rows `top` to `bottom`.
// A screen reader says it apart from the rest of its rows.
struct PanelPlace {
    int column = 1;
    int top = 1;
    int bottom = 0;
    bool holds_row(int row) const { return row >= top && row <= bottom; }
    friend bool operator==(const PanelPlace&, const PanelPlace&) = default;
};

}  // namespace zolm
