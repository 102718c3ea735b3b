#include "days/end_of_day.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"

namespace zolm {

namespace {

// The nightly growth of each kind's reports is drawn from the rating divided by the
// kind's divisor and the policy's factor. A bug kind grows so while the code holds more
// of its bugs than are genuinely reported and fewer than ten reports more than its
// released bugs wait; otherwise one night in ten, by a share of such a draw.
constexpr PerKind<double> kGrowthDivisor{{5, 10, 10, 20, 40}};
constexpr PerBug<int> kRareGrowthShare{{3, 2}};

void trim_known_bug_reports(ReportKind kind) {
    const std::uint16_t chance = Random(10);
    // The genuine reports counted in full and with their sign: cut to 8 bits, a long list
    // could seem to hold fewer genuine reports than the released bugs, and be trimmed.
    const std::int32_t genuine = game.known_reports[kind] - game.false_reports[kind];
    const std::uint16_t released = game.released_bugs[kind];
    if ((released != 0 && genuine < released) || chance < 4) {
        const std::uint16_t most = wrap16(game.false_reports[kind] + game.actual_bugs[kind]);
        if (most < game.known_reports[kind]) game.known_reports[kind] = most;
    }
}

void grow_bug_reports(ReportKind kind, double policy_factor) {
    const std::int32_t genuine = game.known_reports[kind] - game.false_reports[kind];
    const double most = game.rating / kGrowthDivisor[kind] / policy_factor;
    if (game.actual_bugs[kind] > genuine &&
        game.released_bugs[kind] > game.new_reports[kind] - 10) {
        game.new_reports[kind] += random_trunc(most);
    } else if (Random(10) == 5) {
        game.new_reports[kind] += random_trunc(most) / kRareGrowthShare[kind];
    }
}

void grow_new_reports(double policy_factor) {
    for (ReportKind kind : kBugKinds) trim_known_bug_reports(kind);
    for (ReportKind kind : kBugKinds) grow_bug_reports(kind, policy_factor);
    for (ReportKind kind : kFeatureKinds)
        game.new_reports[kind] += random_trunc(game.rating / kGrowthDivisor[kind] / policy_factor);
}

// The loyalty wanes, and the rating moves a tenth of the way towards it.
void move_loyalty_and_rating() {
    if (game.rating > 0) {
        game.fan_loyalty = game.fan_loyalty - game.fan_loyalty / 33;
    } else {
        game.fan_loyalty = 1.0;
    }
    game.rating = game.rating - ((100 - game.fan_loyalty) / 10 - (100 - game.rating) / 10);
    if (game.rating < 0) {
        game.rating = 0;
        game.fan_loyalty = 1.0;
    }
    if (!(game.fan_loyalty > 1.0)) game.fan_loyalty = 1.0;
}

void turn_calendar() {
    ++game.date_day;
    if (game.date_day > 30) {
        game.date_day = 1;
        ++game.date_month;
    }
    if (game.date_month > 12) {
        game.date_month = 1;
        ++game.date_year;
    }
    game.mail_checked_today = false;
}

// The next day's working time: none in three draws of eleven, said so; none in three
// more, silently, since a negative budget is no time at all.
void draw_working_minutes() {
    const std::uint16_t draw = Random(11);
    if (draw < 3) {
        game.minutes_left = 0;
        goto_xy(1, 2);
        write_text("You are too busy today...");
        end_line();
    } else {
        game.minutes_left = static_cast<std::int16_t>((draw - 5) * 45);
    }
}

void one_night(double policy_factor) {
    grow_new_reports(policy_factor);
    move_loyalty_and_rating();

    clear_screen();
    write_text("The day is over.");
    end_line();
    turn_calendar();
    draw_working_minutes();

    draw_status_panel();
    read_key();
    ++game.days_played;
}

}  // namespace

void end_of_day() {
    // The welcome policy brings a fifth fewer reports.
    double policy_factor = 1.0;
    if (game.policy_strict) policy_factor = 1.0;
    if (game.policy_welcome) policy_factor = 1.25;
    do {
        one_night(policy_factor);
    } while (game.minutes_left <= 0);
}

}  // namespace zolm
