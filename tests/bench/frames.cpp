/*
 * Turns the text and colour rows of a transcript's expected screens into console screens for the
 * benchmarks and the ncurses replay to draw.
 */
#include "bench/frames.hpp"

namespace zolm::bench {

Screen screen_of(const test::ExpectedScreen& expected) {
    Screen screen;
    for (int row = 1; row <= kRows; ++row) {
        // Screen positions count from 1, the strings from 0; both strings need kColumns
        // characters.
        const std::string& text = expected.text[static_cast<std::size_t>(row - 1)];
        const std::string& color = expected.color[static_cast<std::size_t>(row - 1)];
        for (int column = 1; column <= kColumns; ++column) {
            const std::size_t i = static_cast<std::size_t>(column - 1);
            Cell& cell = screen.at(column, row);
            cell.ch = text[i];
            // Apart from these marks a colour is one hex digit, so 'a' gives 10; std::stoi throws
            // on anything else.
            if (color[i] == '?')
                cell.color = 15;
            else if (color[i] == '-' || color[i] == '.')
                cell.color = kDefaultColor;
            else
                cell.color =
                    static_cast<std::uint8_t>(std::stoi(std::string(1, color[i]), nullptr, 16));
        }
    }
    screen.cursor_column = expected.cursor_column;
    screen.cursor_row = expected.cursor_row;
    return screen;
}

std::vector<Screen> transcript_frames(const std::string& file) {
    const test::Transcript t = test::load_transcript(file);
    std::vector<Screen> frames;
    for (const test::ExpectedScreen& wait : t.waits) frames.push_back(screen_of(wait));
    // Must stay last: the replay answers key i, counted from 0, with frames[i + 1].
    frames.push_back(screen_of(t.final_screen));
    return frames;
}

}  // namespace zolm::bench
