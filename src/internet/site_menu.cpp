/*
 * Runs the web site's menu and, on a database check, moves the waiting reports into the known ones
 * while counting a random share of them as false.
 */
#include "internet/site_menu.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"
#include "internet/projects.hpp"
#include "internet/reports.hpp"

namespace zolm {

void check_database() {
    clear_screen();
    draw_status_panel();
    spend_minutes(60);
    // Up to half the reports of a kind are false under the strict policy (a quarter on
    // average), up to a quarter under the welcome one.
    int false_divisor = 0;
    if (game.policy_strict) false_divisor = 2;
    if (game.policy_welcome) false_divisor = 4;

    // All the reports join the known ones, false ones included; false_reports only counts how many
    // of them are false.
    receive_reports(game.new_reports);
    for (ReportKind kind : kAllKinds) {
        // Ten new reports of a kind under the strict policy give Random(5), so 0 to 4 false ones.
        const std::uint16_t false_share =
            Random(static_cast<std::uint32_t>(game.new_reports[kind] / false_divisor));
        game.false_reports[kind] = wrap16(game.false_reports[kind] + false_share);
    }

    write_report_counts(game.new_reports,
                        {" new minor bugs;", " new major bugs;", " new minor RFE's;",
                         " new major RFE's;", " new global RFE's in database."});
    read_key();
    // Emptied last, since the steps above read the counts; left in place, they would be received
    // again at the next check.
    for (ReportKind kind : kAllKinds) game.new_reports[kind] = 0;
}

void site_menu() {
    const Menu menu{.top_row = 5, .entries = {"Check database.", "Projects"}};
    for (;;) {
        clear_screen();
        draw_status_panel();
        draw_menu(menu);
        const auto choice = static_cast<std::uint8_t>(menu_select(menu));
        if (choice == 1) check_database();
        if (choice == 2) projects_menu();
        if (choice == 0 || game.minutes_left <= 0) return;
    }
}

}  // namespace zolm
