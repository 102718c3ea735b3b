// The console's cells: a flush writes each changed row from its first changed cell to
// its last, and nothing when nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "windows/cell_writer.hpp"

namespace zolm::test {
namespace {

// Columns and rows count from 1, as the corner cell (80, 25) below shows. The text isn't wrapped,
// so it has to end within the row it starts in.
Screen with_text(int column, int row, const std::string& text, std::uint8_t color = 7) {
    Screen screen;
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(column + static_cast<int>(i), row) = Cell{text[i], color};
    return screen;
}

TEST(CellWriter, WritesOnlyTheChangedCellsOfEachRow) {
    CellWriter writer;
    Screen screen = with_text(5, 3, "Program");
    EXPECT_EQ(writer.flush(screen).size(), static_cast<std::size_t>(kRows)) << "all at first";
    EXPECT_TRUE(writer.flush(screen).empty());

    // "Program" starts in column 5, so its 'g' stands in column 8, between the two changes. Row 3
    // therefore gives one run of columns 7 to 9, with the 'g' at index 1, and not two runs of one
    // cell each.
    screen.at(7, 3) = Cell{'X', 7};
    screen.at(9, 3) = Cell{'Y', 7};
    screen.at(80, 25) = Cell{'!', 14};
    const std::vector<CellRun> runs = writer.flush(screen);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].row, 3);
    EXPECT_EQ(runs[0].column, 7);
    ASSERT_EQ(runs[0].cells.size(), 3u);
    EXPECT_EQ(runs[0].cells[1].ch, 'g') << "an unchanged cell between two changes";
    EXPECT_EQ(runs[1].row, 25);
    EXPECT_EQ(runs[1].column, 80);
    EXPECT_EQ(runs[1].cells[0].color, 14);

    screen.at(1, 1) = Cell{' ', 4};  // a blank in another colour looks the same
    EXPECT_TRUE(writer.flush(screen).empty());
}

TEST(CellWriter, AWindowOf24RowsGetsNoRow25) {
    CellWriter writer;
    writer.set_rows(24);
    // The text lies wholly on the row cut off, so it neither adds a run nor counts for
    // last_row_used, which stays 0 until row 24 gets its 'x'.
    Screen screen = with_text(1, 25, "hidden");
    const std::vector<CellRun> runs = writer.flush(screen);
    EXPECT_EQ(runs.size(), 24u);
    EXPECT_EQ(runs.back().row, 24);
    EXPECT_EQ(writer.last_row_used(), 0);
    screen.at(1, 24) = Cell{'x', 7};
    writer.flush(screen);
    EXPECT_EQ(writer.last_row_used(), 24);
    // The screen hasn't changed since the last flush, so the 24 runs can only come from the writer
    // having dropped what it remembered.
    writer.invalidate();
    EXPECT_EQ(writer.flush(screen).size(), 24u) << "everything again once invalid";
}

}  // namespace
}  // namespace zolm::test
