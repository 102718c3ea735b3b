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
    if (game.false_reports[kind] == 0) return;
    ++thrown;
    goto_xy(kDayMessageColumn, kMessageRow);
    --game.false_reports[kind];
    if (game.known_reports[kind] > 0) --game.known_reports[kind];
    write_integer(thrown);
    write_text(" RFE was thrown away. ");
}

void think_of_minor_feature(std::uint8_t throw_tries) {
    std::uint8_t thrown = 0;
    ++game.known_reports[ReportKind::MinorRfe];
    goto_xy(kDayMessageColumn, kMessageRow);
    for (int i = 0; i < throw_tries; ++i) throw_away_false_rfe(ReportKind::MinorRfe, thrown);
    // The message as the game writes it, with eleven blanks after it: they stand on
    // the message line, which the day screen has blanked already.
    write_text("New idea...           ");
    goto_xy(1, 21);
}

void think_of_major_feature(std::uint8_t throw_tries) {
    std::uint8_t thrown = 0;
    ++game.known_reports[ReportKind::MajorRfe];
    goto_xy(kDayMessageColumn, kMessageRow);
    for (int i = 0; i < throw_tries / 2; ++i) throw_away_false_rfe(ReportKind::MajorRfe, thrown);
    write_text("You've developed a new feature!");
    end_line();
}

void think_of_global_feature() {
    const ReportKind kind = ReportKind::GlobalRfe;
    ++game.known_reports[kind];
    // Five columns left of the other messages, so that with a thrown-away RFE it
    // still fits the row (to column 78). The day screen blanks only columns 20 to
    // 77, so the first five characters stay until the screen is cleared.
    goto_xy(kDayMessageColumn - 5, kMessageRow);
    if (game.false_reports[kind] > 0) {
        --game.false_reports[kind];
        if (game.known_reports[kind] > 0) --game.known_reports[kind];
        write_text("1 RFE was thrown away. ");
    }
    write_text("You've developed a new very cool feature!");
    end_line();
}

// What a test of each bug kind says: a bug found, or none.
struct TestWords {
    const char* found;
    const char* none;
};
constexpr PerBug<TestWords> kTestWords{{{{"Bug...", "Looks like, no bugs..."},
                                         {"What a big bug!", "Wow, great code this time."}}}};

}  // namespace

void think_of_new_features() {
    spend_minutes(30);
    const std::uint16_t idea = random_not_zero(200);
    // Drawn whatever the idea is: how many false RFE's may be thrown away with it.
    const auto throw_tries = static_cast<std::uint8_t>(Random(10));

    // Three bands of the idea, and 51 in none of them: that idea comes to nothing, yet
    // the half hour is spent and the key still awaited. A game's draws run on from
    // here, so the gap stays as it is.
    if (idea < 51) {
        think_of_minor_feature(throw_tries);
    } else if (idea > 51 && idea < 150) {
        think_of_major_feature(throw_tries);
    } else if (idea >= 150) {
        think_of_global_feature();
    }
    read_key();
}

void test_game() {
    spend_minutes(30);
    const ReportKind kind =
        random_not_zero(200) <= 100 ? ReportKind::MinorBug : ReportKind::MajorBug;
    const std::uint16_t actual = game.actual_bugs[kind];
    std::uint16_t& found = game.found_bugs[kind];
    std::int32_t& known = game.known_reports[kind];
    std::uint16_t& false_count = game.false_reports[kind];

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
        game.db_backlog_bugs[kind] = wrap16(game.db_backlog_bugs[kind] + 1);
        found = wrap16(found + 1);
        write_text(kTestWords[kind].found);
    } else {
        write_text(kTestWords[kind].none);
    }
    end_line();
    read_key();
}

}  // namespace zolm
