#include "work/work_menu.hpp"

#include <cstdint>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"

namespace zolm {

namespace {

struct Entry {
    const char* text;
    ReportKind kind;
    int minutes;
    int progress_step;
    const char* failure;
};

constexpr Entry kEntries[] = {
    {"Implement minor feature.", ReportKind::MinorRfe, 15, 50, "You realise it isn't worth doing."},
    {"Implement major feature.", ReportKind::MajorRfe, 30, 25, "You realise this is nonsense."},
    {"Implement global feature.", ReportKind::GlobalRfe, 30, 10, "You realise you can't do that."},
    {"Fix minor bug.", ReportKind::MinorBug, 30, 50, "You realise it ain't a bug at all..."},
    {"Fix major bug.", ReportKind::MajorBug, 45, 34, "You realise it ain't a bug at all..."},
};

// A fix is possible while the code has a bug of the kind that someone knows of: the
// players, in the released version, or the developer's own testing.
bool fix_possible(ReportKind kind) {
    return game.actual_bugs[kind] != 0 &&
           (game.released_bugs[kind] != 0 || game.found_bugs[kind] != 0);
}

void complete_successfully(ReportKind kind) {
    --game.known_reports[kind];
    if (!is_bug(kind)) {
        game.implemented_since_upload[kind] = wrap16(game.implemented_since_upload[kind] + 1);
        game.total_closed_rfes[kind] = wrap16(game.total_closed_rfes[kind] + 1);
        return;
    }
    // The fix's own new bug may have wrapped the count to 0 just before.
    game.actual_bugs[kind] = wrap16(game.actual_bugs[kind] - 1);
    game.fixed_since_upload[kind] = wrap16(game.fixed_since_upload[kind] + 1);
    game.total_fixed[kind] = wrap16(game.total_fixed[kind] + 1);
    game.db_backlog_bugs[kind] = wrap16(game.db_backlog_bugs[kind] + 1);
    if (game.found_bugs[kind] > 0) --game.found_bugs[kind];
    if (game.released_bugs[kind] > 0) --game.released_bugs[kind];
}

void add_bug(ReportKind kind) { game.actual_bugs[kind] = wrap16(game.actual_bugs[kind] + 1); }

// New bugs that completed work brings into the code, drawn before the counters change.
// Bigger work draws in rounds, each for a minor and then a major bug.
void draw_new_bugs(ReportKind kind) {
    constexpr ReportKind minor_bug = ReportKind::MinorBug;
    constexpr ReportKind major_bug = ReportKind::MajorBug;
    switch (kind) {
        case ReportKind::MinorRfe:
            if (Random(10) == 7) add_bug(minor_bug);
            break;
        case ReportKind::MajorRfe:
            for (int round = 0; round < 3; ++round) {
                if (Random(10) > 5) add_bug(minor_bug);
                if (Random(10) > 7) add_bug(major_bug);
            }
            break;
        case ReportKind::GlobalRfe:
            for (int round = 0; round < 5; ++round) {
                if (Random(10) > 4) add_bug(minor_bug);
                if (Random(10) > 6) add_bug(major_bug);
            }
            break;
        case ReportKind::MinorBug:
            if (Random(10) == 2) add_bug(minor_bug);
            break;
        case ReportKind::MajorBug:
            for (int round = 0; round < 2; ++round) {
                if (Random(10) > 6) add_bug(minor_bug);
            }
            break;
    }
}

void work_step(const Entry& entry) {
    const ReportKind kind = entry.kind;
    if (game.known_reports[kind] <= 0) return;
    spend_minutes(entry.minutes);
    if (game.progress[kind] == 0) {
        // The draw over the whole list, at 16 bits: cut to 8, a list of more than 255
        // reports would turn out false far more often than its false count says.
        const std::uint16_t genuine_draw = Random(wrap16(game.known_reports[kind]));
        game.task_genuine[kind] = genuine_draw >= game.false_reports[kind];
    }
    game.progress[kind] = wrap8(game.progress[kind] + entry.progress_step);
    if (game.progress[kind] < 100) return;

    game.progress[kind] = 0;
    const bool success = game.task_genuine[kind] && (!is_bug(kind) || fix_possible(kind));
    if (!success) {
        --game.known_reports[kind];
        // With none counted false the count stays at 0: lowered, it would wrap round to
        // 65535 and make every later report of the kind false.
        if (game.false_reports[kind] > 0) --game.false_reports[kind];
        show_message(entry.failure);
        return;
    }
    draw_new_bugs(kind);
    complete_successfully(kind);
    show_message("Got it!");
}

}  // namespace

void work_menu() {
    Menu menu{.top_row = 5};
    for (const Entry& entry : kEntries) menu.entries.emplace_back(entry.text);
    draw_menu(menu);
    for (;;) {
        // To the row's end and on into the first eight columns of the next, where
        // nothing of this menu stands.
        clear_message_line(kMenuMessageColumn, 59);
        draw_status_panel();
        draw_knowledge_panel(45, 7);
        draw_bug_lines(13);
        // The marker is remembered as a row, and carries over from day to day.
        const auto choice = static_cast<std::uint8_t>(menu_select(menu, game.work_menu_row));
        if (choice != 0) game.work_menu_row = menu.row_of(choice);
        if (choice >= 1 && choice <= 5) work_step(kEntries[choice - 1]);
        if (choice == 0 || game.minutes_left <= 0) return;
    }
}

}  // namespace zolm
