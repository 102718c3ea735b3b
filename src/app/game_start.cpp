/*
 * Turns a command line into a GameStart, plays it and tells what came of it. prepare_game fills
 * the start from a record or from the "debug" file and opens the new record last. play_prepared
 * then wraps the terminal in backends that replay, race or record, and hands the outermost one to
 * the game. keep_record and race_report read what the game left behind, so they come after it.
 */
#include "app/game_start.hpp"

#include <chrono>
#include <ctime>
#include <string_view>

#include "app/debug_file.hpp"
#include "app/game_history.hpp"
#include "app/game_link.hpp"
#include "app/history_text.hpp"
#include "app/race.hpp"
#include "app/record_backends.hpp"
#include "app/shown_text.hpp"
#include "days/game_flow.hpp"
#include "system/files.hpp"

namespace zolm {

std::optional<int> refuse_dumb_terminal(const Streams& streams, std::string& err) {
    // The null test has to stand before the string_view, which cannot be built from a null
    // pointer.
    if (streams.lines || !streams.out_is_terminal || streams.term == nullptr ||
        std::string_view(streams.term) != "dumb")
        return std::nullopt;
    err += "zolm: a dumb terminal (TERM=dumb) cannot show the game's screen; play it in "
           "another terminal, or as plain lines with --lines\n";
    return kUsageStatus;
}

void note_screens_to_file(const Streams& streams, std::string& err) {
    if (!streams.lines && !streams.out_is_terminal && streams.in_is_terminal)
        err += "zolm: standard output is not a terminal, so the screens go to it as escape "
               "sequences; the keys come from the keyboard\n";
}

std::uint64_t seed_from_clock() {
    using namespace std::chrono;
    // The cast fixes the unit at nanoseconds, whatever tick the platform's system clock has.
    return static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

// The system clock counts from 1970-01-01 00:00 UTC: its days are the days in UTC.
std::uint64_t daily_seed(std::time_t now) {
    using namespace std::chrono;
    // floor rounds down before 1970 too: a `now` of -1 falls on 31 December 1969, where rounding
    // toward zero would give 1 January 1970.
    const year_month_day date{floor<days>(system_clock::from_time_t(now))};
    // 1 February 2027 gives 20270000 + 200 + 1 = 20270201. Month and day each fill two decimal
    // places, so no two dates share a seed.
    return static_cast<std::uint64_t>(static_cast<int>(date.year())) * 10000 +
           static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day());
}

namespace {

// The option that names the record a game is played from, and its value.
std::optional<std::pair<const char*, std::string>> played_record(const CommandLine& command) {
    // The first option set wins, in this order; a game started without any of them takes its seed
    // and "debug" number from elsewhere.
    if (command.replay_path) return std::pair("--replay", *command.replay_path);
    if (command.watch_path) return std::pair("--watch", *command.watch_path);
    if (command.race_path) return std::pair("--race", *command.race_path);
    return std::nullopt;
}

// The game of the record that `option` names, or its exit status.
std::optional<int> take_record(const CommandLine& command, const char* option,
                               const std::string& source, GameStart& start, std::string& err,
                               ReplayTurn turn) {
    RecordSource read = read_record_source(source, turn);
    if (!read.read.error.empty()) {
        err += "zolm: " + read.read.error + '\n';
        return kUsageStatus;
    }
    // This stands before prepare_game creates the RecordWriter, so a refusal leaves the file that
    // was read untouched. A link is no file, so it is not compared.
    if (command.record_path && !is_link(source) && same_file(source, *command.record_path)) {
        err += std::string("zolm: options '") + option +
               "' and '--record' name the same file, and a record is never written over "
               "while it is played; record into another file\n"
               "Try 'zolm --help' for more information.\n";
        return kUsageStatus;
    }
    if (!read.read.warning.empty()) err += "zolm: " + read.read.warning + '\n';
    Record& record = read.read.record;
    // The warning is kept as well as written to `err`, so that the caller can repeat it once the
    // game's screens are gone.
    start.warning = read.read.warning;
    start.record_name = is_link(source) ? "a link" : source;
    // Seed and "debug" number are taken for a race too: our game and the ghost's start from the
    // same two values.
    start.seed = record.seed;
    start.debug_value = record.debug_value;
    if (command.race_path) {
        start.ghost = history_of(record, turn);  // raced from its start: none of its keys are ours
        return std::nullopt;
    }
    // The keys may be moved out only on this path, since a race's history_of needs them in the
    // record. A race leaves replay_keys empty and `watch` false.
    start.replay_keys = std::move(record.keys);
    start.watch = command.watch_path.has_value();
    // A link's key counts only for watching; --replay plays the record's keys through whatever N
    // says.
    if (start.watch) start.watch_at = read.key;
    return std::nullopt;
}

}  // namespace

std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::string& out,
                                          std::string& err, ReplayTurn turn) {
    GameStart start;
    if (const auto played = played_record(command)) {
        // The record's own "debug" number, so that the screens come back as they were.
        if (const auto status = take_record(command, played->first, played->second, start, err, turn))
            return *status;
    } else {
        // Read only when no record is played, so a missing or bad "debug" file cannot stop a
        // replay, a watch or a race.
        const DebugFileResult debug = read_debug_file(debug_path);
        if (debug.error != 0) {
            // The game's own screen first, exactly; then, for a person, what to do.
            out += runtime_error_line(debug) + '\n';
            err += debug_file_advice(debug, debug_path, current_folder()) + '\n';
            return debug.error;
        }
        // --daily goes before --seed, and the clock's seed serves only when neither is given.
        start.seed = command.daily ? daily_seed(std::time(nullptr)) : command.seed.value_or(clock_seed);
        start.debug_value = debug.value;
    }
    if (command.record_path) {
        // Created last, because the writer is given the seed and "debug" number settled above, and
        // because an earlier failure then leaves no new record file behind.
        start.record =
            std::make_unique<RecordWriter>(*command.record_path, start.seed, start.debug_value);
        if (!start.record->error().empty()) {
            err += "zolm: " + start.record->error() + '\n';
            return kUsageStatus;
        }
    }
    // GameStart holds a unique_ptr and cannot be copied; the return moves it into the variant.
    return start;
}

namespace {

// Our game from its start with the ghost beside it, recorded when asked.
ProgramEnd play_race(TimedBackend& terminal, GameStart& start) {
    GhostRace race(terminal, *start.ghost, shown_name(start.record_name));
    // Declared after `race`, which it wraps, so it is destroyed first. It stays empty when nothing
    // is recorded, and the game then talks to the race directly.
    std::optional<RecordingBackend> recording;
    if (start.record) recording.emplace(race, *start.record);
    TimedBackend& game = recording ? static_cast<TimedBackend&>(*recording) : race;
    const ProgramEnd end = play_game(game, start.seed, start.debug_value);
    // Our figures are taken once the game has ended, since they include how it ended; race_report
    // gives no text without them.
    start.raced = race.history(end);
    return end;
}

}  // namespace

ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start, Now now) {
    if (start.ghost) return play_race(terminal, start);
    // A copy, so the start keeps its replay keys while this list is cut and added to below.
    std::vector<KeyEvent> keys = start.replay_keys;
    if (start.watch) {
        const Record record{start.seed, start.debug_value, std::move(keys)};
        Handover handover;
        try {
            handover = watch_record(terminal, IndexedRecord(record), start.record_name, now,
                                    start.watch_at);
        } catch (const ProgramEnd& end) {  // a signal while watching
            // Nothing has been written to start.record at this point: the watched keys reach it
            // only below, on leaving or through the game.
            return end;
        }
        // The move above emptied `keys`; it is filled again with the part that was watched. With
        // 40 keys in the record and a handover at 12, the game is given the first 12.
        // handover.keys must not exceed the record's length.
        keys.assign(record.keys.begin(), record.keys.begin() + static_cast<std::ptrdiff_t>(handover.keys));
        if (handover.leave) {  // the record, when there is one, takes what was watched
            // No game follows here, so no RecordingBackend would pass these keys on; they are
            // written directly.
            if (start.record)
                for (const KeyEvent& key : keys) start.record->write_key(key);
            return ProgramEnd{0};
        }
        // The key that ended the watching belongs to the game, so it follows the watched ones: 12
        // watched keys become 13 to replay.
        if (handover.event) keys.push_back(*handover.event);
    }
    // The record, when there is one, takes the keys the game gets: the replayed ones
    // and the keyboard's, never the viewer's controls. After watching, the screen
    // the game goes on from is already shown.
    ReplayingBackend replaying(terminal, std::move(keys),
                               start.watch ? ReplayingBackend::Screens::NoneShown
                                           : start.replay_screens,
                               start.replay_turn);
    if (!start.record) return play_game(replaying, start.seed, start.debug_value);
    // The recorder wraps the replayer, not the other way round; inside it, it would miss the
    // replayed keys and the new record could not be played from its start.
    RecordingBackend recording(replaying, *start.record);
    return play_game(recording, start.seed, start.debug_value);
}

int keep_record(const RecordWriter& record, int status, std::string& err) {
    if (record.error().empty()) return status;
    // Tried only after the record's own file has failed. An empty name means that no other file
    // took it either, and the text itself then goes to `err`.
    const std::string elsewhere = record.write_whole_elsewhere();
    if (!elsewhere.empty())
        err += "zolm: " + record.error() + "; the whole record is in '" +
               shown_name(elsewhere, std::string::npos) + "' instead\n";
    else
        err += "zolm: " + record.error() + ", nor any other file; here is the whole record:\n" +
               record.text();
    // A game that ended with 0 now gives 1; a status of 64, say, stays 64, so the game's own
    // failure is not hidden.
    return status == 0 ? 1 : status;
}

std::optional<std::string> history_report(const std::string& path, ReportFormat format,
                                          std::string& err) {
    // Only the record is used: a link's key does not shorten the history.
    const RecordRead read = read_record_source(path).read;
    if (!read.error.empty()) {
        err += "zolm: " + read.error + '\n';
        return std::nullopt;
    }
    if (!read.warning.empty()) err += "zolm: " + read.warning + '\n';
    const GameHistory history = history_of(read.record);
    return format == ReportFormat::Csv ? history_csv(history) : history_table(history);
}

std::string race_report(const GameStart& start) {
    // Both are set only when a race has been played to its end; otherwise the text is empty and
    // the caller has nothing to print.
    if (!start.ghost || !start.raced) return "";
    return race_summary(*start.raced, *start.ghost,
                        shown_name(start.record_name) + " (seed " + std::to_string(start.seed) + ")");
}

}  // namespace zolm
