#include "endings/endings.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "game/count_phrases.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"

namespace zolm {

namespace {

[[noreturn]] void end_program() { throw ProgramEnd{0}; }

// Years of 364 days, months of 30, weeks of 7; the days are always written. It counts
// game.days_played itself down, leaving only the odd days in it: the summary is the
// game's last word, and nothing reads the count after it.
void write_duration() {
    std::int32_t& days = game.days_played;
    if (days / 364 > 0) {
        write_integer(days / 364);
        write_text(" year(s), ");
        days %= 364;
    }
    if (days / 30 > 0) {
        write_integer(days / 30);
        write_text(" month(s), ");
        days %= 30;
    }
    if (days / 7 > 0) {
        write_integer(days / 7);
        write_text(" week(s), ");
        days %= 7;
    }
    write_integer(days);
    write_text(" day(s).");
    end_line();
}

}  // namespace

void end_game_if_decided() {
    if (game_won()) victory_screen();
    if (game_lost()) {
        death_screen();
        quit_screen();
    }
}

void write_final_summary(std::string_view closing) {
    write_text("You've fixed ");
    write_minor_and_major(game.total_fixed);
    write_text(" bugs altogether.");
    end_line();
    write_text("And closed ");
    write_minor_major_and_global(game.total_closed_rfes);
    write_text(" RFE's altogether.");
    end_line();
    end_line();

    write_text("However, you've started with ");
    write_minor_and_major(game.start_bugs);
    write_text(" bugs;");
    end_line();
    // Made along the way: the bugs left and those fixed, less those of the first morning.
    PerBug<std::uint16_t> created;
    for (ReportKind kind : kBugKinds)
        created[kind] =
            wrap16(game.actual_bugs[kind] + game.total_fixed[kind] - game.start_bugs[kind]);
    write_minor_and_major(created);
    write_text(" bugs were ");
    write_text("created while updates.");
    end_line();
    write_minor_and_major(game.actual_bugs);
    write_text(" bugs left.");
    end_line();

    write_text("Last ZOLM version: ");
    write_version();
    write_text(".");
    end_line();
    write_text(closing);
    write_duration();
}

void victory_screen() {
    clear_screen();
    write_text("Yahoo! After your hard work, Hailcorp noticed you!");
    end_line();
    write_text("Next Skarok will be based on ZOLM game system!");
    end_line();
    write_text("Congratulations! You are victorious!");
    end_line();
    end_line();
    write_final_summary("You have won after ");
    read_key();
    show_credits();
    end_program();
}

void death_screen() {
    clear_screen();
    write_text("Sorry... ZOLM died.");
    end_line();
    read_key();
}

void quit_screen() {
    clear_screen();
    write_final_summary("You have quit after ");
    read_key();
    show_credits();
    end_program();
}

}  // namespace zolm
