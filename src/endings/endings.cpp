#include "endings/endings.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"

namespace zolm {

namespace {

[[noreturn]] void end_program() { throw ProgramEnd{0}; }

// Years of 364 days, months of 30, weeks of 7; the days are always written. It counts
// game.days_played itself down, leaving only the odd days in it: the summary is the
// game's last word, and nothing reads the count after it.
void write_duration() {
    std::int32_t& d = game.days_played;
    if (d / 364 > 0) {
        write_integer(d / 364);
        write_text(" year(s), ");
        d %= 364;
    }
    if (d / 30 > 0) {
        write_integer(d / 30);
        write_text(" month(s), ");
        d %= 30;
    }
    if (d / 7 > 0) {
        write_integer(d / 7);
        write_text(" week(s), ");
        d %= 7;
    }
    write_integer(d);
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
    const GameState& g = game;
    write_text("You've fixed ");
    write_integer(g.total_fixed_minor);
    write_text(" minor and ");
    write_integer(g.total_fixed_major);
    write_text(" major bugs altogether.");
    end_line();

    write_text("And closed ");
    write_integer(g.total_closed_minor_rfes);
    write_text(" minor, ");
    write_integer(g.total_closed_major_rfes);
    write_text(" major and ");
    write_integer(g.total_closed_global_rfes);
    write_text(" global RFE's altogether.");
    end_line();
    end_line();

    write_text("However, you've started with ");
    write_integer(g.start_minor_bugs);
    write_text(" minor and ");
    write_integer(g.start_major_bugs);
    write_text(" major bugs;");
    end_line();

    write_integer(wrap16(g.actual_minor_bugs + g.total_fixed_minor - g.start_minor_bugs));
    write_text(" minor and ");
    write_integer(wrap16(g.actual_major_bugs + g.total_fixed_major - g.start_major_bugs));
    write_text(" major bugs were ");
    write_text("created while updates.");
    end_line();

    write_integer(g.actual_minor_bugs);
    write_text(" minor and ");
    write_integer(g.actual_major_bugs);
    write_text(" major bugs left.");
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
