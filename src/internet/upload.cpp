#include "internet/upload.hpp"

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"

namespace zolm {

// Every one of the n factors, however many bugs: counted in 8 bits, a version with
// hundreds of bugs would cost next to nothing.
double real_power(double base, std::uint16_t n) {
    if (n == 0) return 1;
    double result = base;
    for (unsigned i = 1; i < n; ++i) result *= base;
    return result;
}

void write_change(std::string_view label, double before, double after) {
    write_text(label);
    write_real(before, 1, 1);
    write_text(" > ");
    write_real(after, 1, 1);
    end_line();
}

namespace {

// Enough bugs make the power overflow to infinity: the penalty then takes the whole
// rating, and a rating of 0 that it meets (infinity times 0 is no number) stays 0.
void apply_bug_penalty(double base, std::uint16_t bugs) {
    GameState& g = game;
    const double penalty = real_power(base, bugs) * g.rating / 40;
    g.rating = g.rating - penalty;
    if (!(g.rating >= 0)) g.rating = 0;
}

}  // namespace

void upload_version(bool is_release) {
    GameState& g = game;
    clear_screen();
    draw_status_panel();
    const double old_rating = g.rating;
    const double old_loyalty = g.fan_loyalty;
    g.released_minor_bugs = g.actual_minor_bugs;
    g.released_major_bugs = g.actual_major_bugs;

    goto_xy(3, 7);
    write_text("In this version:");
    end_line();
    goto_xy(3, 8);
    write_text("fixed ");
    write_integer(g.fixed_minor_since_upload);
    write_text(" minor and ");
    write_integer(g.fixed_major_since_upload);
    write_text(" major bugs.;");
    end_line();
    goto_xy(3, 9);
    write_text("Implemented ");
    write_integer(g.implemented_minor_since_upload);
    write_text(" minor, ");
    write_integer(g.implemented_major_since_upload);
    write_text(" major and ");
    write_integer(g.implemented_global_since_upload);
    write_text(" global features.");
    end_line();

    // Even with no bugs at all each penalty takes a fortieth of the rating: only the
    // new features below make an upload worth it.
    apply_bug_penalty(1.55, g.actual_major_bugs);
    apply_bug_penalty(1.2, g.actual_minor_bugs);

    if (is_release && g.actual_major_bugs == 0 && g.actual_minor_bugs == 0) {
        g.rating = g.rating + g.rating / 15;
        g.fan_loyalty = g.fan_loyalty + g.rating / 15;
    }
    if (is_release && g.implemented_global_since_upload > 0) {
        g.rating = g.rating + g.implemented_global_since_upload * g.rating / 15;
        g.fan_loyalty = g.fan_loyalty + g.rating / 15;
    }

    g.fan_loyalty = g.fan_loyalty + g.implemented_minor_since_upload;
    g.fan_loyalty = g.fan_loyalty + wrap16(3 * g.implemented_major_since_upload);
    g.fan_loyalty = g.fan_loyalty + wrap16(12 * g.implemented_global_since_upload);

    do {
        if (g.implemented_minor_since_upload > 0)
            g.rating = g.rating + ((100 - g.rating) / 16) / 2;
        if (g.implemented_major_since_upload > 0)
            g.rating = g.rating + ((100 - g.rating) / 9) / 2;
        if (g.implemented_global_since_upload > 0)
            g.rating = (g.rating + 1) + ((100 - g.rating) / 5) * 1.2;
        if (g.implemented_minor_since_upload > 0) --g.implemented_minor_since_upload;
        if (g.implemented_major_since_upload > 0) --g.implemented_major_since_upload;
        if (g.implemented_global_since_upload > 0) --g.implemented_global_since_upload;
    } while (g.implemented_minor_since_upload > 0 || g.implemented_major_since_upload > 0 ||
             g.implemented_global_since_upload > 0);

    if (g.fan_loyalty > 100) g.fan_loyalty = 100;
    if (!is_release) g.version = g.version + 0.01;
    g.fixed_minor_since_upload = 0;
    g.fixed_major_since_upload = 0;
    if (g.rating > 100) g.rating = 100;

    goto_xy(3, 11);
    write_change("Rating - ", old_rating, g.rating);
    goto_xy(3, 12);
    write_change("Fan loyalty - ", old_loyalty, g.fan_loyalty);
    read_key();
}

}  // namespace zolm
