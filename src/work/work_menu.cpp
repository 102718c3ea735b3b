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

void add_bug_if(bool happens, std::uint16_t& bugs) {
    if (happens) bugs = wrap16(bugs + 1);
}

bool fix_possible(ReportKind kind) {
    const GameState& g = game;
    if (kind == ReportKind::MinorBug)
        return g.actual_minor_bugs != 0 && (g.released_minor_bugs != 0 || g.found_minor_bugs != 0);
    return g.actual_major_bugs != 0 && (g.released_major_bugs != 0 || g.found_major_bugs != 0);
}

void complete_successfully(ReportKind kind) {
    GameState& g = game;
    --g.known_reports[kind];
    switch (kind) {
        case ReportKind::MinorRfe:
            g.implemented_minor_since_upload = wrap16(g.implemented_minor_since_upload + 1);
            g.total_closed_minor_rfes = wrap16(g.total_closed_minor_rfes + 1);
            break;
        case ReportKind::MajorRfe:
            g.implemented_major_since_upload = wrap16(g.implemented_major_since_upload + 1);
            g.total_closed_major_rfes = wrap16(g.total_closed_major_rfes + 1);
            break;
        case ReportKind::GlobalRfe:
            g.implemented_global_since_upload = wrap16(g.implemented_global_since_upload + 1);
            g.total_closed_global_rfes = wrap16(g.total_closed_global_rfes + 1);
            break;
        case ReportKind::MinorBug:
            // The fix's own new bug may have wrapped the count to 0 just before.
            g.actual_minor_bugs = wrap16(g.actual_minor_bugs - 1);
            g.fixed_minor_since_upload = wrap16(g.fixed_minor_since_upload + 1);
            g.total_fixed_minor = wrap16(g.total_fixed_minor + 1);
            g.db_backlog_minor_bugs = wrap16(g.db_backlog_minor_bugs + 1);
            if (g.found_minor_bugs > 0) --g.found_minor_bugs;
            if (g.released_minor_bugs > 0) --g.released_minor_bugs;
            break;
        case ReportKind::MajorBug:
            --g.actual_major_bugs;
            g.fixed_major_since_upload = wrap16(g.fixed_major_since_upload + 1);
            g.total_fixed_major = wrap16(g.total_fixed_major + 1);
            g.db_backlog_major_bugs = wrap16(g.db_backlog_major_bugs + 1);
            if (g.found_major_bugs > 0) --g.found_major_bugs;
            if (g.released_major_bugs > 0) --g.released_major_bugs;
            break;
    }
}

// New bugs that completed work brings into the code, drawn before the counters change.
void draw_new_bugs(ReportKind kind) {
    GameState& g = game;
    switch (kind) {
        case ReportKind::MinorRfe:
            add_bug_if(Random(10) == 7, g.actual_minor_bugs);
            break;
        case ReportKind::MajorRfe:
            for (int i = 0; i < 3; ++i) {
                add_bug_if(Random(10) > 5, g.actual_minor_bugs);
                add_bug_if(Random(10) > 7, g.actual_major_bugs);
            }
            break;
        case ReportKind::GlobalRfe:
            for (int i = 0; i < 5; ++i) {
                add_bug_if(Random(10) > 4, g.actual_minor_bugs);
                add_bug_if(Random(10) > 6, g.actual_major_bugs);
            }
            break;
        case ReportKind::MinorBug:
            add_bug_if(Random(10) == 2, g.actual_minor_bugs);
            break;
        case ReportKind::MajorBug:
            for (int i = 0; i < 2; ++i) add_bug_if(Random(10) > 6, g.actual_minor_bugs);
            break;
    }
}

void work_step(const Entry& entry) {
    GameState& g = game;
    const ReportKind k = entry.kind;
    if (g.known_reports[k] <= 0) return;
    spend_minutes(entry.minutes);
    if (g.progress[k] == 0) {
        // The draw over the whole list, at 16 bits: cut to 8, a list of more than 255
        // reports would turn out false far more often than its false count says.
        const std::uint16_t genuine_draw = Random(wrap16(g.known_reports[k]));
        g.task_genuine[k] = genuine_draw >= g.false_reports[k];
    }
    g.progress[k] = wrap8(g.progress[k] + entry.progress_step);
    if (g.progress[k] < 100) return;

    g.progress[k] = 0;
    const bool is_bug = k == ReportKind::MinorBug || k == ReportKind::MajorBug;
    const bool success = g.task_genuine[k] && (!is_bug || fix_possible(k));
    if (!success) {
        --g.known_reports[k];
        // With none counted false the count stays at 0: lowered, it would wrap round to
        // 65535 and make every later report of the kind false.
        if (g.false_reports[k] > 0) --g.false_reports[k];
        show_message(entry.failure);
        return;
    }
    draw_new_bugs(k);
    complete_successfully(k);
    show_message("Got it!");
}

}  // namespace

void work_menu() {
    GameState& g = game;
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
        const auto e = static_cast<std::uint8_t>(menu_select(menu, g.work_menu_row));
        if (e != 0) g.work_menu_row = menu.row_of(e);
        if (e >= 1 && e <= 5) work_step(kEntries[e - 1]);
        if (e == 0 || g.minutes_left <= 0) return;
    }
}

}  // namespace zolm
