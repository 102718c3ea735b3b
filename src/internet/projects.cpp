#include "internet/projects.hpp"

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "internet/upload.hpp"

namespace zolm {

namespace {

void change_policy() {
    GameState& g = game;
    spend_minutes(15);
    g.policy_strict = !g.policy_strict;
    g.policy_welcome = !g.policy_welcome;
    show_message("Just few messages on site...");
}

void update_site() {
    GameState& g = game;
    spend_minutes(30);
    g.site_update_progress = wrap8(g.site_update_progress + 50);
    if (g.site_update_progress < 100) return;
    g.site_update_progress = 0;
    g.fan_loyalty = g.fan_loyalty + (g.rating / 5) / (g.fan_loyalty / 10);
    if (g.fan_loyalty > 100) g.fan_loyalty = 100;
    show_message("Got it");
}

void update_bug_database(double old_loyalty) {
    GameState& g = game;
    clear_screen();
    draw_status_panel();
    spend_minutes(30);
    g.db_update_progress = wrap8(g.db_update_progress + 25);
    if (g.db_update_progress < 100) return;
    g.db_update_progress = 0;
    g.fan_loyalty = g.fan_loyalty + g.db_backlog_minor_bugs / 20.0;
    g.fan_loyalty = g.fan_loyalty + g.db_backlog_major_bugs / 5.0;
    if (g.fan_loyalty > 100) g.fan_loyalty = 100;

    write_integer(g.db_backlog_minor_bugs);
    write_text(" minor bugs;");
    end_line();
    write_integer(g.db_backlog_major_bugs);
    write_text(" major bugs added.");
    end_line();
    end_line();
    write_change("Fan loyalty - ", old_loyalty, g.fan_loyalty);
    g.db_backlog_major_bugs = 0;
    g.db_backlog_minor_bugs = 0;
    read_key();
}

void release_version_1() {
    GameState& g = game;
    if (g.version_1_released) {
        show_message("It's already released!");
        return;
    }
    g.version_1_released = true;
    g.version = 1.0;
    upload_version(true);
    clear_screen();
    draw_status_panel();
    goto_xy(3, 7);
    write_text("No problem - but people now want something special.");
    end_line();
    read_key();
}

void discard_bug_reports() {
    GameState& g = game;
    g.false_reports[ReportKind::MinorBug] = 0;
    g.false_reports[ReportKind::MajorBug] = 0;
    g.known_reports[ReportKind::MinorBug] = 0;
    g.known_reports[ReportKind::MajorBug] = 0;
    show_message("Oh...");
}

}  // namespace

void projects_menu() {
    GameState& g = game;
    std::uint8_t start_entry = 1;
    for (;;) {
        const double old_loyalty = g.fan_loyalty;
        clear_screen();
        draw_status_panel();
        // The texts show the state, so the menu is made anew on every pass.
        const Menu menu{
            .top_row = 8,
            .entries = {g.policy_strict ? "Change policy to \"All reports are welcome\"."
                                        : "Change policy to \"I had to throw away many RFE's "
                                          "because they are simply bad.\"",
                        "Update site, to show your efforts. (" +
                            std::to_string(g.site_update_progress) + "%)",
                        "Update bug database, to keep people sure, you are working (" +
                            std::to_string(g.db_update_progress) + "%)",
                        "Release version 1.0.0", "Discard all bug reports"},
            .start_entry = start_entry};
        draw_menu(menu);

        const auto choice = static_cast<std::uint8_t>(menu_select(menu));
        start_entry = choice;
        switch (choice) {
            case 1: change_policy(); break;
            case 2: update_site(); break;
            case 3: update_bug_database(old_loyalty); break;
            case 4: release_version_1(); break;
            case 5: discard_bug_reports(); break;
            default: break;
        }
        if (choice == 0 || g.minutes_left <= 0) return;
    }
}

}  // namespace zolm
