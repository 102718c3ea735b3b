#include "work/thinking_testing.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"

namespace zolm {

namespace {

// Throws one false RFE of `kind` away, if there is one, and shows the running count.
void throw_away_false_rfe(ReportKind kind, std::uint8_t& thrown) {
    GameState& g = game;
    if (g.false_reports[kind] == 0) return;
    ++thrown;
    goto_xy(kDayMessageColumn, kMessageRow);
    --g.false_reports[kind];
    if (g.known_reports[kind] > 0) --g.known_reports[kind];
    write_integer(thrown);
    write_text(" RFE was thrown away. ");
}

}  // namespace

void think_of_new_features() {
    GameState& g = game;
    spend_minutes(30);
    const std::uint16_t r = random_not_zero(200);
    std::uint8_t thrown = 0;
    const auto n = static_cast<std::uint8_t>(Random(10));  // drawn whatever r is

    // Three bands of r, and 51 in none of them: that idea comes to nothing, yet the
    // half hour is spent and the key still awaited. A game's draws run on from here,
    // so the gap stays as it is.
    if (r < 51) {
        ++g.known_reports[ReportKind::MinorRfe];
        goto_xy(kDayMessageColumn, kMessageRow);
        for (int i = 0; i < n; ++i) throw_away_false_rfe(ReportKind::MinorRfe, thrown);
        // The message as the game writes it, with eleven blanks after it: they stand on
        // the message line, which the day screen has blanked already.
        write_text("New idea...           ");
        goto_xy(1, 21);
    } else if (r > 51 && r < 150) {
        ++g.known_reports[ReportKind::MajorRfe];
        goto_xy(kDayMessageColumn, kMessageRow);
        const int m = n / 2;
        for (int i = 0; i < m; ++i) throw_away_false_rfe(ReportKind::MajorRfe, thrown);
        write_text("You've developed a new feature!");
        end_line();
    } else if (r >= 150) {
        ++g.known_reports[ReportKind::GlobalRfe];
        // Five columns left of the other messages, so that with a thrown-away RFE it
        // still fits the row (to column 78). The day screen blanks only columns 20 to
        // 77, so the first five characters stay until the screen is cleared.
        goto_xy(kDayMessageColumn - 5, kMessageRow);
        if (g.false_reports[ReportKind::GlobalRfe] > 0) {
            --g.false_reports[ReportKind::GlobalRfe];
            if (g.known_reports[ReportKind::GlobalRfe] > 0) --g.known_reports[ReportKind::GlobalRfe];
            write_text("1 RFE was thrown away. ");
        }
        write_text("You've developed a new very cool feature!");
        end_line();
    }
    read_key();
}

void test_game() {
    GameState& g = game;
    spend_minutes(30);
    const std::uint16_t r = random_not_zero(200);

    const bool minor = r <= 100;
    const ReportKind kind = minor ? ReportKind::MinorBug : ReportKind::MajorBug;
    const std::uint16_t actual = minor ? g.actual_minor_bugs : g.actual_major_bugs;
    std::uint16_t& found = minor ? g.found_minor_bugs : g.found_major_bugs;
    std::uint16_t& backlog = minor ? g.db_backlog_minor_bugs : g.db_backlog_major_bugs;
    std::int32_t& known = g.known_reports[kind];
    std::uint16_t& false_count = g.false_reports[kind];

    goto_xy(kDayMessageColumn, kMessageRow);
    // A report goes when the list cannot be all true: some are false, or it has more
    // reports (or found bugs) than the code has bugs. One per test, false ones first.
    if (false_count > 0 || actual < known || actual < found) {
        if (false_count > 0) --false_count;
        if (known > 0) --known;
        write_text("1 bug report was thrown away. ");
    }
    // The found count comes down one step at a time, not at once to what it exceeds.
    if (found > known) --found;
    if (found > actual) --found;

    const auto genuine = static_cast<std::int16_t>(known - false_count);
    if (actual != 0 && actual > genuine) {
        ++known;
        backlog = wrap16(backlog + 1);
        found = wrap16(found + 1);
        write_text(minor ? "Bug..." : "What a big bug!");
    } else {
        write_text(minor ? "Looks like, no bugs..." : "Wow, great code this time.");
    }
    end_line();
    read_key();
}

}  // namespace zolm
