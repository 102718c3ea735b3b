/*
 * Collects a game's figures by watching the shared game state each time the game waits for a key.
 * DayLog looks first, then lets the wrapped backend wait, then counts the key, so the figures are
 * stamped with the number of keys played before their screen. history_of runs a whole record
 * through such a log without a screen, and history adds the closing figures and the outcome to a
 * copy of what was gathered.
 */
#include "app/game_history.hpp"

#include "app/seek.hpp"
#include "days/game_flow.hpp"
#include "game/game_state.hpp"

namespace zolm {

KeyEvent DayLog::wait_key(const Screen& screen) {
    look();
    looked();
    const KeyEvent key = inner_.wait_key(screen);
    count(key);
    return key;
}

std::optional<KeyEvent> DayLog::wait_key_for(const Screen& screen,
                                             std::chrono::milliseconds timeout) {
    look();
    looked();
    const std::optional<KeyEvent> key = inner_.wait_key_for(screen, timeout);
    if (key) count(*key);
    return key;
}

void DayLog::count(const KeyEvent& key) {
    if (key.type == KeyEvent::Type::Key) ++history_.keys;
}

void DayLog::look() {
    const GameState& g = game;
    if (g.date_year == 0) return;  // before the first morning: the colour, the introduction
    const std::array<std::uint16_t, 3> date{g.date_year, g.date_month, g.date_day};
    // The first look only takes the version as a starting point, so that the value a game begins
    // with is not counted as an upload.
    if (!date_) {
        version_ = g.version;
        released_ = g.version_1_released;
    }
    // Every upload moves the version: by a hundredth, or to 1.0 for the release.
    if (g.version != version_ || g.version_1_released != released_) {
        version_ = g.version;
        released_ = g.version_1_released;
        // Done before the date is compared: when both have changed since the last wait, the upload
        // goes to the day that was running, not to the new morning.
        history_.uploads.push_back(history_.keys);
        if (!history_.days.empty()) ++history_.days.back().uploads;
    }
    if (date_ != date) {
        date_ = date;
        history_.days.push_back(figures_now(history_.keys));
    }
}

GameHistory DayLog::history(std::optional<ProgramEnd> ended) const {
    GameHistory result = history_;
    if (game.date_year != 0) result.last = figures_now(history_.keys);
    if (ended) result.outcome = outcome_of(*ended);
    return result;
}

DayFigures figures_now(std::size_t key) {
    const GameState& g = game;
    DayFigures f;
    f.key = key;
    f.year = g.date_year;
    f.month = g.date_month;
    f.day = g.date_day;
    // As the status panel shows it: it never shows less than no time at all.
    f.minutes = g.minutes_left < 0 ? std::int16_t{0} : g.minutes_left;
    f.rating = g.rating;
    f.fan_loyalty = g.fan_loyalty;
    f.version = g.version;
    for (std::size_t i = 0; i < kAllKinds.size(); ++i) f.known[i] = g.known_reports[kAllKinds[i]];
    f.found_minor = g.found_bugs[ReportKind::MinorBug];
    f.found_major = g.found_bugs[ReportKind::MajorBug];
    return f;
}

Outcome outcome_of(const ProgramEnd& end) {
    if (end.status != 0 || end.signal != 0) return Outcome::Unfinished;
    return game_won() ? Outcome::Won : game_lost() ? Outcome::Lost : Outcome::Quit;
}

GameHistory history_of(const Record& record) {
    HeadlessBackend headless(record.keys, record.keys.size());
    DayLog log(headless);
    const ProgramEnd end = play_game(log, record.seed, record.debug_value);
    // If the backend stopped the game, the end is withheld and the outcome stays Unfinished,
    // whatever the state looks like.
    return log.history(headless.stopped() ? std::nullopt : std::optional(end));
}

const char* outcome_name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won: return "won";
        case Outcome::Lost: return "lost";
        case Outcome::Quit: return "quit";
        case Outcome::Unfinished: break;
    }
    return "unfinished";
}

}  // namespace zolm
