/*
 * Runs the web site's projects menu, where each pass redraws the panel and the entries from the
 * game's state and carries out one choice. The site and database updates are spread over several
 * choices: each adds to a percentage kept in the game state, and loyalty is paid only when it
 * reaches 100. Policy changes and both updates cost minutes, and the menu returns once none are
 * left.
 */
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
    spend_minutes(15);
    // Both flags flip together, so they stay opposite if they began so; check_database chooses its
    // share of false reports by them.
    game.policy_strict = !game.policy_strict;
    game.policy_welcome = !game.policy_welcome;
    show_message("Just few messages on site...");
}

void update_site() {
    spend_minutes(30);
    game.site_update_progress = wrap8(game.site_update_progress + 50);
    // From 0, the first choice stops at 50 without a message; the second reaches 100 and pays.
    if (game.site_update_progress < 100) return;
    game.site_update_progress = 0;
    // The lower the loyalty, the larger the gain: a rating of 50 adds 2.5 at loyalty 40, but 1.25
    // at 80.
    game.fan_loyalty = game.fan_loyalty + (game.rating / 5) / (game.fan_loyalty / 10);
    if (game.fan_loyalty > 100) game.fan_loyalty = 100;
    show_message("Got it");
}

void update_bug_database(double old_loyalty) {
    clear_screen();
    draw_status_panel();
    spend_minutes(30);
    game.db_update_progress = wrap8(game.db_update_progress + 25);
    if (game.db_update_progress < 100) return;
    game.db_update_progress = 0;
    // A published major bug wins four times the loyalty of a minor one.
    game.fan_loyalty = game.fan_loyalty + game.db_backlog_bugs[ReportKind::MinorBug] / 20.0;
    // With 10 minor and 5 major bugs waiting, the gain is 0.5 + 1 = 1.5.
    game.fan_loyalty = game.fan_loyalty + game.db_backlog_bugs[ReportKind::MajorBug] / 5.0;
    if (game.fan_loyalty > 100) game.fan_loyalty = 100;

    write_integer(game.db_backlog_bugs[ReportKind::MinorBug]);
    write_text(" minor bugs;");
    end_line();
    write_integer(game.db_backlog_bugs[ReportKind::MajorBug]);
    write_text(" major bugs added.");
    end_line();
    end_line();
    write_change("Fan loyalty - ", old_loyalty, game.fan_loyalty);
    // Emptied only after the gain and the lines above have used the counts, so that no bug is paid
    // for twice.
    for (ReportKind kind : kBugKinds) game.db_backlog_bugs[kind] = 0;
    read_key();
}

void release_version_1() {
    if (game.version_1_released) {
        show_message("It's already released!");
        return;
    }
    game.version_1_released = true;
    // Set before the upload, which shows the version in its panel and adds 0.01 only for an
    // ordinary one.
    game.version = 1.0;
    upload_version(Upload::Release);
    clear_screen();
    draw_status_panel();
    goto_xy(3, 7);
    write_text("No problem - but people now want something special.");
    end_line();
    read_key();
}

void discard_bug_reports() {
    for (ReportKind kind : kBugKinds) {
        // Cleared together with the known reports because bug_mail subtracts one from the other.
        game.false_reports[kind] = 0;
        game.known_reports[kind] = 0;
    }
    show_message("Oh...");
}

}  // namespace

void projects_menu() {
    std::uint8_t start_entry = 1;
    for (;;) {
        const double old_loyalty = game.fan_loyalty;
        clear_screen();
        draw_status_panel();
        // The texts show the state, so the menu is made anew on every pass.
        const Menu menu{
            .top_row = 8,
            .entries = {game.policy_strict ? "Change policy to \"All reports are welcome\"."
                                        : "Change policy to \"I had to throw away many RFE's "
                                          "because they are simply bad.\"",
                        "Update site, to show your efforts. (" +
                            std::to_string(game.site_update_progress) + "%)",
                        "Update bug database, to keep people sure, you are working (" +
                            std::to_string(game.db_update_progress) + "%)",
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
        if (choice == 0 || game.minutes_left <= 0) return;
    }
}

}  // namespace zolm
