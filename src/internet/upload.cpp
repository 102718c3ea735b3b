#include "internet/upload.hpp"

#include "console/console.hpp"
#include "game/count_phrases.hpp"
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

// The loyalty that each feature of a kind earns.
constexpr PerFeature<int> kFeatureLoyalty{{1, 3, 12}};

void write_upload_list() {
    goto_xy(3, 7);
    write_text("In this version:");
    end_line();
    goto_xy(3, 8);
    write_text("fixed ");
    write_minor_and_major(game.fixed_since_upload);
    write_text(" bugs.;");
    end_line();
    goto_xy(3, 9);
    write_text("Implemented ");
    write_minor_major_and_global(game.implemented_since_upload);
    write_text(" features.");
    end_line();
}

// Enough bugs make the power overflow to infinity: the penalty then takes the whole
// rating, and a rating of 0 that it meets (infinity times 0 is no number) stays 0.
void apply_bug_penalty(double base, std::uint16_t bugs) {
    const double penalty = real_power(base, bugs) * game.rating / 40;
    game.rating = game.rating - penalty;
    if (!(game.rating >= 0)) game.rating = 0;
}

void apply_release_bonuses() {
    const PerBug<std::uint16_t>& bugs = game.actual_bugs;
    if (bugs[ReportKind::MajorBug] == 0 && bugs[ReportKind::MinorBug] == 0) {
        game.rating = game.rating + game.rating / 15;
        game.fan_loyalty = game.fan_loyalty + game.rating / 15;
    }
    const std::uint16_t global = game.implemented_since_upload[ReportKind::GlobalRfe];
    if (global > 0) {
        game.rating = game.rating + global * game.rating / 15;
        game.fan_loyalty = game.fan_loyalty + game.rating / 15;
    }
}

// The rating after one feature of `kind`: each closes a part of the gap to 100.
double raised_by_feature(ReportKind kind, double rating) {
    switch (kind) {
        case ReportKind::MinorRfe: return rating + ((100 - rating) / 16) / 2;
        case ReportKind::MajorRfe: return rating + ((100 - rating) / 9) / 2;
        default: return (rating + 1) + ((100 - rating) / 5) * 1.2;
    }
}

// In passes: each raises the rating once for every kind with features left, then takes
// one of each. At least one pass is made; without features it changes nothing.
void raise_rating_for_features() {
    PerFeature<std::uint16_t>& left = game.implemented_since_upload;
    bool any_left = false;
    do {
        for (ReportKind kind : kFeatureKinds)
            if (left[kind] > 0) game.rating = raised_by_feature(kind, game.rating);
        any_left = false;
        for (ReportKind kind : kFeatureKinds) {
            if (left[kind] > 0) --left[kind];
            any_left = any_left || left[kind] > 0;
        }
    } while (any_left);
}

}  // namespace

void upload_version(Upload upload) {
    clear_screen();
    draw_status_panel();
    const double old_rating = game.rating;
    const double old_loyalty = game.fan_loyalty;
    game.released_bugs = game.actual_bugs;
    write_upload_list();

    // Even with no bugs at all each penalty takes a fortieth of the rating: only the
    // new features below make an upload worth it.
    apply_bug_penalty(1.55, game.actual_bugs[ReportKind::MajorBug]);
    apply_bug_penalty(1.2, game.actual_bugs[ReportKind::MinorBug]);
    if (upload == Upload::Release) apply_release_bonuses();
    for (ReportKind kind : kFeatureKinds)
        game.fan_loyalty =
            game.fan_loyalty + wrap16(kFeatureLoyalty[kind] * game.implemented_since_upload[kind]);
    raise_rating_for_features();

    if (game.fan_loyalty > 100) game.fan_loyalty = 100;
    if (upload == Upload::Ordinary) game.version = game.version + 0.01;
    for (ReportKind kind : kBugKinds) game.fixed_since_upload[kind] = 0;
    if (game.rating > 100) game.rating = 100;

    goto_xy(3, 11);
    write_change("Rating - ", old_rating, game.rating);
    goto_xy(3, 12);
    write_change("Fan loyalty - ", old_loyalty, game.fan_loyalty);
    read_key();
}

}  // namespace zolm
