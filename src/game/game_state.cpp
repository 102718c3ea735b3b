/*
 * Holds the single game record and fills it in two steps. reset_game has to run first: the
 * starting values set only some fields and count on others, such as the false and the waiting
 * reports, being zero already.
 */
#include "game/game_state.hpp"

namespace zolm {

GameState game;

void reset_game(std::int32_t debug_value) {
    game = GameState{};
    // Wrapped before the comparison, so 257 becomes 1 and turns the debug mode on too.
    game.debug_value = wrap8(debug_value);
    game.debug_mode = game.debug_value == 1;
    game.last_main_action = 0;
    game.work_menu_row = 5;
}

void set_starting_values(std::uint16_t minor_bugs, std::uint16_t major_bugs) {
    game.policy_strict = true;
    game.date_day = 28;
    game.date_month = 1;
    game.date_year = 1996;
    game.actual_bugs[ReportKind::MinorBug] = minor_bugs;
    game.actual_bugs[ReportKind::MajorBug] = major_bugs;
    for (ReportKind kind : kBugKinds) {
        game.db_backlog_bugs[kind] = game.actual_bugs[kind];
        game.released_bugs[kind] = game.actual_bugs[kind];
        // Eight bits are enough for a new game's draws, at most 29 and 14.
        game.start_bugs[kind] = wrap8(game.actual_bugs[kind]);
    }
    game.minutes_left = 120;
    game.version = 0.01;
    game.rating = 30.0;
    game.mail_checked_today = false;
    game.fan_loyalty = 25.0;
    game.days_played = 1;
    for (ReportKind kind : kAllKinds) game.known_reports[kind] = 0;
    for (ReportKind kind : kBugKinds) {
        game.total_fixed[kind] = 0;
        game.fixed_since_upload[kind] = 0;
    }
}

}  // namespace zolm
