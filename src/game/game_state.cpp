#include "game/game_state.hpp"

namespace zolm {

GameState game;

void reset_game(std::int32_t debug_value) {
    game = GameState{};
    game.debug_value = wrap8(debug_value);
    game.debug_mode = game.debug_value == 1;
    game.last_main_action = 0;
    game.work_menu_row = 5;
}

void set_starting_values(std::uint16_t minor_bugs, std::uint16_t major_bugs) {
    GameState& g = game;
    g.policy_strict = true;
    g.date_day = 28;
    g.date_month = 1;
    g.date_year = 1996;
    g.actual_minor_bugs = minor_bugs;
    g.actual_major_bugs = major_bugs;
    g.db_backlog_minor_bugs = g.actual_minor_bugs;
    g.db_backlog_major_bugs = g.actual_major_bugs;
    g.released_minor_bugs = g.actual_minor_bugs;
    g.released_major_bugs = g.actual_major_bugs;
    g.start_minor_bugs = wrap8(g.actual_minor_bugs);
    g.start_major_bugs = wrap8(g.actual_major_bugs);
    g.minutes_left = 120;
    g.version = 0.01;
    g.rating = 30.0;
    g.mail_checked_today = false;
    g.fan_loyalty = 25.0;
    g.days_played = 1;
    for (ReportKind kind : kAllKinds) g.known_reports[kind] = 0;
    g.total_fixed_major = 0;
    g.total_fixed_minor = 0;
    g.fixed_major_since_upload = 0;
    g.fixed_minor_since_upload = 0;
}

}  // namespace zolm
