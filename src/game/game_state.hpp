#pragma once
// The game's record, GameState, and the one `game`. Integer fields keep the widths the
// game's arithmetic relies on: an unsigned 16-bit counter lowered below 0 is 65535.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zolm {

enum class ReportKind : std::uint8_t { MinorBug, MajorBug, MinorRfe, MajorRfe, GlobalRfe };

constexpr std::array<ReportKind, 5> kAllKinds = {ReportKind::MinorBug, ReportKind::MajorBug,
                                                 ReportKind::MinorRfe, ReportKind::MajorRfe,
                                                 ReportKind::GlobalRfe};
constexpr std::array<ReportKind, 2> kBugKinds = {ReportKind::MinorBug, ReportKind::MajorBug};
constexpr std::array<ReportKind, 3> kFeatureKinds = {ReportKind::MinorRfe, ReportKind::MajorRfe,
                                                     ReportKind::GlobalRfe};

constexpr bool is_bug(ReportKind kind) {
    return kind == ReportKind::MinorBug || kind == ReportKind::MajorBug;
}

// One value for each of `Count` kinds from `First` on, indexed by ReportKind; a kind
// outside them is a fault of the caller, and throws.
template <typename T, ReportKind First, std::size_t Count>
struct KindValues {
    std::array<T, Count> values{};
    T& operator[](ReportKind kind) { return values.at(index(kind)); }
    const T& operator[](ReportKind kind) const { return values.at(index(kind)); }
    static constexpr std::size_t index(ReportKind kind) {
        return static_cast<std::size_t>(kind) - static_cast<std::size_t>(First);
    }
    friend bool operator==(const KindValues&, const KindValues&) = default;
};
template <typename T>
using PerKind = KindValues<T, ReportKind::MinorBug, 5>;  // every kind of report
template <typename T>
using PerBug = KindValues<T, ReportKind::MinorBug, 2>;  // MinorBug and MajorBug
template <typename T>
using PerFeature = KindValues<T, ReportKind::MinorRfe, 3>;  // the features the RFE's ask for

// Everything one game knows, in one record; nothing else holds game data and nothing is
// saved. Bugs and reports are apart: a bug is in the code whether or not anyone has
// reported it, and a report on the list may be false.
struct GameState {
    // The working day and the calendar.
    std::int16_t minutes_left = 0;  // working time left today; an action may take it below 0
    std::int32_t days_played = 0;   // game days begun, 1 on the first; the summary's length
    std::uint16_t date_day = 0;     // 1 to 30: every month has 30 days
    std::uint16_t date_month = 0;   // 1 to 12
    std::uint16_t date_year = 0;
    bool mail_checked_today = false;  // the day's mail is read; the next morning clears it

    // How the players see ZOLM.
    double rating = 0.0;       // percent: 100 or more wins the game, 0 or less loses it
    double fan_loyalty = 0.0;  // percent, at most 100: the higher, the slower the rating falls
    double version = 0.0;      // 0.01 a step: "Gamma 1" at 0.01; from 1.0 on, 1.00, 1.01, ...
    bool version_1_released = false;  // 1.0.0 is out; it is released once in a game

    // The bugs in the code, of each bug kind. The actual counts are the truth; the rest
    // are what the released version and the developer's own testing know of it.
    PerBug<std::uint16_t> actual_bugs;    // in the code as it is now
    PerBug<std::uint16_t> released_bugs;  // in the version last uploaded: what players meet
    PerBug<std::uint16_t> found_bugs;     // found by testing and not fixed yet
    PerBug<std::uint8_t> start_bugs;      // the actual counts on the first morning, for the
                                          // summary's bugs "created while updates"

    // The reports: the developer's list of each kind, and what waits online.
    PerKind<std::int32_t> known_reports;   // on the list, genuine and false together
    PerKind<std::uint16_t> false_reports;  // how many of known_reports are false; hidden
    PerKind<std::int32_t> new_reports;     // in the report database, grown each night,
                                           // taken in by "Check database."
    PerBug<std::uint16_t> db_backlog_bugs;  // bug entries that the next update of the
                                            // public bug database will publish

    // The work item in progress of each kind: one step after another until 100%.
    PerKind<std::uint8_t> progress;  // percent done; 0 when no item is begun
    PerKind<bool> task_genuine;      // drawn when an item's first step begins: whether its
                                     // report is a genuine one

    // Work done since the last upload, which the next upload publishes and clears.
    PerBug<std::uint16_t> fixed_since_upload;
    PerFeature<std::uint16_t> implemented_since_upload;

    // Work done in the whole game, for the summary.
    PerBug<std::uint16_t> total_fixed;
    PerFeature<std::uint16_t> total_closed_rfes;

    // The web site's projects. Exactly one reporting policy is in force: the two flags
    // are always opposite, and switching the policy flips both.
    bool policy_strict = false;   // bad RFE's thrown away: about a quarter of the reports
                                  // taken from the database are false
    bool policy_welcome = false;  // "All reports are welcome": nights bring a fifth fewer
                                  // reports, and about an eighth of them are false
    std::uint8_t site_update_progress = 0;  // percent of the site update; 50 a step
    std::uint8_t db_update_progress = 0;    // percent of the bug-database update; 25 a step

    // Where the menus' markers come back to.
    std::uint8_t work_menu_row = 0;     // the work menu's marker row, kept from day to day
    std::uint8_t last_main_action = 0;  // 1 after thinking, 2 after testing, else 0: the main
                                        // menu's marker starts on that entry each day

    // The "debug" file.
    std::uint8_t debug_value = 0;  // its number, kept modulo 256
    bool debug_mode = false;       // debug_value is 1: the status panel shows the hidden counts

    // Member by member: a game resumed from a saved state is checked against it.
    friend bool operator==(const GameState&, const GameState&) = default;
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
