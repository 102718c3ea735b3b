#include "days/end_of_day.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"

namespace zolm {

namespace {


void trim_known_bug_reports(ReportKind kind, std::uint16_t released, std::uint16_t actual) {
    GameState& g = game;
    const std::uint16_t r = Random(10);
    // The genuine reports counted in full and with their sign: cut to 8 bits, a long list
    // could seem to hold fewer genuine reports than the released bugs, and be trimmed.
    const std::int32_t genuine = g.known_reports[kind] - g.false_reports[kind];
    if ((released != 0 && genuine < released) || r < 4) {
        const std::uint16_t s = wrap16(g.false_reports[kind] + actual);
        if (s < g.known_reports[kind]) g.known_reports[kind] = s;
    }
}

void grow_bug_reports(ReportKind kind, std::uint16_t actual, std::uint16_t released,
                      double divisor, int share, double p) {
    GameState& g = game;
    const std::int32_t genuine = g.known_reports[kind] - g.false_reports[kind];
    if (actual > genuine && released > g.new_reports[kind] - 10) {
        g.new_reports[kind] += random_trunc(g.rating / divisor / p);
    } else if (Random(10) == 5) {
        g.new_reports[kind] += random_trunc(g.rating / divisor / p) / share;
    }
}

void one_night(double p) {
    GameState& g = game;
    trim_known_bug_reports(ReportKind::MinorBug, g.released_minor_bugs, g.actual_minor_bugs);
    trim_known_bug_reports(ReportKind::MajorBug, g.released_major_bugs, g.actual_major_bugs);

    grow_bug_reports(ReportKind::MinorBug, g.actual_minor_bugs, g.released_minor_bugs, 5, 3, p);
    grow_bug_reports(ReportKind::MajorBug, g.actual_major_bugs, g.released_major_bugs, 10, 2, p);
    g.new_reports[ReportKind::MinorRfe] += random_trunc(g.rating / 10 / p);
    g.new_reports[ReportKind::MajorRfe] += random_trunc(g.rating / 20 / p);
    g.new_reports[ReportKind::GlobalRfe] += random_trunc(g.rating / 40 / p);

    if (g.rating > 0) {
        g.fan_loyalty = g.fan_loyalty - g.fan_loyalty / 33;
    } else {
        g.fan_loyalty = 1.0;
    }
    g.rating = g.rating - ((100 - g.fan_loyalty) / 10 - (100 - g.rating) / 10);
    if (g.rating < 0) {
        g.rating = 0;
        g.fan_loyalty = 1.0;
    }
    if (!(g.fan_loyalty > 1.0)) g.fan_loyalty = 1.0;

    clear_screen();
    write_text("The day is over.");
    end_line();

    ++g.date_day;
    if (g.date_day > 30) {
        g.date_day = 1;
        ++g.date_month;
    }
    if (g.date_month > 12) {
        g.date_month = 1;
        ++g.date_year;
    }
    g.mail_checked_today = false;

    const std::uint16_t b = Random(11);
    if (b < 3) {
        g.minutes_left = 0;
        goto_xy(1, 2);
        write_text("You are too busy today...");
        end_line();
    } else {
        g.minutes_left = static_cast<std::int16_t>((b - 5) * 45);
    }

    draw_status_panel();
    read_key();
    ++g.days_played;
}

}  // namespace

void end_of_day() {
    double p = 1.0;
    if (game.policy_strict) p = 1.0;
    if (game.policy_welcome) p = 1.25;
    do {
        one_night(p);
    } while (game.minutes_left <= 0);
}

}  // namespace zolm
