/*
 * Judges the renderer by what a terminal shows after its bytes. One renderer and one terminal last
 * through all the screens, so each flush is drawn over what the earlier ones left.
 */
#include "support/render_check.hpp"

#include <algorithm>

#include "ansi/renderer.hpp"
#include "support/scripted_backend.hpp"
#include "support/vt_screen.hpp"

namespace zolm::test {

std::string replay_through_terminal(const std::vector<Screen>& screens, int rows) {
    Renderer renderer;
    renderer.set_rows(rows);
    VtScreen terminal(kColumns, rows);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        terminal.feed(renderer.flush(screens[i]));
        const std::string at = "after flush " + std::to_string(i + 1) + ": ";
        // With fewer rows than the picture, only those rows are compared: 10 rows check 10, 40
        // check kRows.
        const std::string diff = compare_shown(terminal, screens[i], std::min(rows, kRows));
        if (!diff.empty()) return at + diff + "\n" + screen_text(screens[i]);
        if (terminal.scrolled()) return at + "the terminal scrolled";
        if (!terminal.cursor_visible()) return at + "the cursor is hidden";
    }
    return "";
}

int printable_count(const std::string& bytes) {
    int count = 0;
    bool in_sequence = false;
    for (char ch : bytes) {
        // '[' lies in the range of closing bytes but must not close a sequence: "\x1b[31mA" counts
        // 1.
        if (ch == '\x1b')
            in_sequence = true;
        else if (in_sequence && ch >= 0x40 && ch <= 0x7e && ch != '[')
            in_sequence = false;
        else if (!in_sequence && ch >= 0x20 && ch <= 0x7e)
            ++count;
    }
    return count;
}

}  // namespace zolm::test
