#pragma once
// All variables of one game, in one record. Integer fields keep the widths the
// game's arithmetic relies on: an unsigned 16-bit counter lowered below 0 is 65535.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zolm {

enum class ReportKind : std::uint8_t { MinorBug, MajorBug, MinorRfe, MajorRfe, GlobalRfe };

constexpr std::array<ReportKind, 5> kAllKinds = {ReportKind::MinorBug, ReportKind::MajorBug,
                                                 ReportKind::MinorRfe, ReportKind::MajorRfe,
                                                 ReportKind::GlobalRfe};

// Five values indexed by ReportKind.
template <typename T>
struct PerKind {
    std::array<T, 5> values{};
    T& operator[](ReportKind kind) { return values[static_cast<std::size_t>(kind)]; }
    const T& operator[](ReportKind kind) const { return values[static_cast<std::size_t>(kind)]; }
};

struct GameState {
    std::uint16_t actual_minor_bugs = 0;
    std::uint16_t actual_major_bugs = 0;
    PerKind<std::int32_t> known_reports;
    std::uint8_t start_minor_bugs = 0;
    std::uint8_t start_major_bugs = 0;
    std::uint16_t released_minor_bugs = 0;
    std::uint16_t released_major_bugs = 0;
    std::uint16_t found_minor_bugs = 0;
    std::uint16_t found_major_bugs = 0;
    std::uint8_t debug_value = 0;  // the "debug" file's number, kept modulo 256
    std::int16_t minutes_left = 0;
    std::int32_t days_played = 0;
    std::uint16_t date_day = 0;
    std::uint16_t date_month = 0;
    std::uint16_t date_year = 0;
    double rating = 0.0;
    double fan_loyalty = 0.0;
    double version = 0.0;
    PerKind<std::uint8_t> progress;
    std::uint8_t work_menu_row = 0;
    std::uint8_t last_main_action = 0;
    bool mail_checked_today = false;
    bool policy_strict = false;
    bool policy_welcome = false;
    std::uint8_t site_update_progress = 0;
    std::uint8_t db_update_progress = 0;
    bool version_1_released = false;
    std::uint16_t fixed_minor_since_upload = 0;
    std::uint16_t fixed_major_since_upload = 0;
    std::uint16_t total_fixed_minor = 0;
    std::uint16_t total_fixed_major = 0;
    std::uint16_t implemented_minor_since_upload = 0;
    std::uint16_t implemented_major_since_upload = 0;
    std::uint16_t implemented_global_since_upload = 0;
    std::uint16_t total_closed_minor_rfes = 0;
    std::uint16_t total_closed_major_rfes = 0;
    std::uint16_t total_closed_global_rfes = 0;
    PerKind<std::int32_t> new_reports;
    PerKind<std::uint16_t> false_reports;
    std::uint16_t db_backlog_minor_bugs = 0;
    std::uint16_t db_backlog_major_bugs = 0;
    PerKind<bool> task_genuine;
    bool debug_mode = false;  // debug_value is 1: the panel shows the hidden counts
};

// The one game of this run.
extern GameState game;

// The game before its first screen: every count 0, the "debug" file's number kept
// (modulo 256; 1 shows the hidden counts), the main and the work menu's markers on
// their first entries.
void reset_game(std::int32_t debug_value);

// The first morning, once the colour is chosen: 28 January 1996, two working hours,
// a rating of 30% and a fan loyalty of 25, the strict reporting policy, and version
// "Gamma 1" out with `minor_bugs` and `major_bugs` in it, all of them still unknown
// to the public bug database.
void set_starting_values(std::uint16_t minor_bugs, std::uint16_t major_bugs);

// Working time passes: what an action costs, in minutes. The day may end in the
// middle of an action: minutes_left can fall below 0, and the status panel shows 0.
inline void spend_minutes(int minutes) {
    game.minutes_left = static_cast<std::int16_t>(game.minutes_left - minutes);
}

// A rating of 100 or more wins the game, one of 0 or less loses it; either ends it.
inline bool game_won() { return game.rating >= 100; }
inline bool game_lost() { return game.rating <= 0; }
inline bool game_decided() { return game_won() || game_lost(); }

// Writes of a counter at its own width, where the game lets it wrap.
inline std::uint16_t wrap16(std::int64_t value) { return static_cast<std::uint16_t>(value); }
inline std::uint8_t wrap8(std::int64_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace zolm
