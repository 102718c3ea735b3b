#include "days/day_screen.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "endings/endings.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "internet/internet_menu.hpp"
#include "work/thinking_testing.hpp"
#include "work/work_menu.hpp"

namespace zolm {

namespace {

// The marker comes back to thinking or testing when that was the last choice, even
// on the next day; after anything else it starts on "Program".
std::uint8_t start_entry_for(std::uint8_t last_main_action) {
    switch (last_main_action) {
        case 1: return 3;
        case 2: return 4;
        default: return 1;
    }
}

// The false counts may have run past the known ones (or wrapped) in the work menu;
// every choice of the main menu begins with no more false bug reports than known ones.
// Only the bug kinds: the RFE counts have no such bound.
void bound_false_bug_counts() {
    for (ReportKind kind : kBugKinds) {
        if (game.false_reports[kind] > game.known_reports[kind])
            game.false_reports[kind] = wrap16(game.known_reports[kind]);
    }
}

void ask_quit() {
    for (;;) {
        clear_screen();
        goto_xy(1, 1);
        write_text("Are you sure want to quit? Y/N");
        end_line();
        const std::uint8_t key = read_key();
        if (key == 'y') quit_screen();
        if (key == 'n') return;
    }
}

}  // namespace

void day_screen() {
    Menu menu{.top_row = 5,
              .entries = {"Program", "Internet", "Think of new features", "Test ZOLM"},
              .start_entry = start_entry_for(game.last_main_action)};
    unsigned choice = 0;
    for (;;) {
        clear_message_line(kDayMessageColumn, 58);
        bound_false_bug_counts();
        draw_status_panel();
        draw_menu(menu);
        choice = menu_select(menu) & 0xFFu;  // kept in 8 bits, as every menu's choice
        game.last_main_action = choice == 3 ? 1 : choice == 4 ? 2 : 0;
        menu.start_entry = static_cast<std::uint8_t>(choice);
        switch (choice) {
            case 1: work_menu(); break;
            case 2: internet_menu(); break;
            case 3: think_of_new_features(); break;
            case 4: test_game(); break;
            default: break;
        }
        if (choice == 1 || choice == 2) clear_screen();
        if (game.minutes_left <= 0 || choice == 0 || game_decided()) break;
    }
    end_game_if_decided();
    if (choice == 0) ask_quit();
}

}  // namespace zolm
