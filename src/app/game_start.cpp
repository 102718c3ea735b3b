#include "app/game_start.hpp"

#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

#include "app/debug_file.hpp"
#include "app/game_history.hpp"
#include "app/history_text.hpp"
#include "app/record_backends.hpp"
#include "days/game_flow.hpp"

namespace zolm {

namespace {

// Empty when it cannot be named (removed while we stand in it).
std::string current_folder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

// Whether both name one file: the same device and inode, whatever the names.
bool same_file(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::optional<int> refuse_dumb_terminal(const Streams& streams, std::ostream& err) {
    if (streams.lines || !streams.out_is_terminal || streams.term == nullptr ||
        std::string_view(streams.term) != "dumb")
        return std::nullopt;
    err << "zolm: a dumb terminal (TERM=dumb) cannot show the game's screen; play it in "
           "another terminal, or as plain lines with --lines\n";
    return kUsageStatus;
}

void note_screens_to_file(const Streams& streams, std::ostream& err) {
    if (!streams.lines && !streams.out_is_terminal && streams.in_is_terminal)
        err << "zolm: standard output is not a terminal, so the screens go to it as escape "
               "sequences; the keys come from the keyboard\n";
}

std::uint64_t seed_from_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
           static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t daily_seed(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    return static_cast<std::uint64_t>(utc.tm_year + 1900) * 10000 +
           static_cast<std::uint64_t>(utc.tm_mon + 1) * 100 + static_cast<std::uint64_t>(utc.tm_mday);
}

std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::ostream& out,
                                          std::ostream& err) {
    GameStart start;
    if (command.replay_path || command.watch_path) {
        // The record's own "debug" number, so that the screens come back as they were.
        const std::string& path = command.replay_path ? *command.replay_path : *command.watch_path;
        RecordRead read = read_record_file(path);
        if (!read.error.empty()) {
            err << "zolm: " << read.error << '\n';
            return kUsageStatus;
        }
        if (command.record_path && same_file(path, *command.record_path)) {
            err << "zolm: options '" << (command.replay_path ? "--replay" : "--watch")
                << "' and '--record' name the same file, and a record is never written over "
                   "while it is played; record into another file\n"
                   "Try 'zolm --help' for more information.\n";
            return kUsageStatus;
        }
        if (!read.warning.empty()) err << "zolm: " << read.warning << '\n';
        start.warning = read.warning;
        start.record_name = path;
        start.seed = read.record.seed;
        start.debug_value = read.record.debug_value;
        start.replay_keys = std::move(read.record.keys);
        start.watch = command.watch_path.has_value();
    } else {
        const DebugFileResult debug = read_debug_file(debug_path);
        if (debug.error != 0) {
            // The game's own screen first, exactly; then, for a person, what to do.
            out << runtime_error_line(debug) << '\n' << std::flush;
            err << debug_file_advice(debug, debug_path, current_folder()) << '\n';
            return debug.error;
        }
        start.seed = command.daily ? daily_seed(std::time(nullptr)) : command.seed.value_or(clock_seed);
        start.debug_value = debug.value;
    }
    if (command.record_path) {
        start.record =
            std::make_unique<RecordWriter>(*command.record_path, start.seed, start.debug_value);
        if (!start.record->error().empty()) {
            err << "zolm: " << start.record->error() << '\n';
            return kUsageStatus;
        }
    }
    return start;
}

ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start, Now now) {
    std::vector<KeyEvent> keys = start.replay_keys;
    if (start.watch) {
        const Record record{start.seed, start.debug_value, std::move(keys)};
        Handover handover;
        try {
            handover = watch_record(terminal, IndexedRecord(record), start.record_name, now);
        } catch (const ProgramEnd& end) {  // a signal while watching
            return end;
        }
        keys.assign(record.keys.begin(), record.keys.begin() + static_cast<std::ptrdiff_t>(handover.keys));
        if (handover.leave) {  // the record, when there is one, takes what was watched
            if (start.record)
                for (const KeyEvent& key : keys) start.record->write_key(key);
            return ProgramEnd{0};
        }
        if (handover.event) keys.push_back(*handover.event);
    }
    // The record, when there is one, takes the keys the game gets: the replayed ones
    // and the keyboard's, never the viewer's controls. After watching, the screen
    // the game goes on from is already shown.
    ReplayingBackend replaying(terminal, std::move(keys), start.replay_shown && !start.watch,
                               start.replay_turn);
    if (!start.record) return play_game(replaying, start.seed, start.debug_value);
    RecordingBackend recording(replaying, *start.record);
    return play_game(recording, start.seed, start.debug_value);
}

std::optional<std::string> history_report(const std::string& path, bool csv, std::ostream& err) {
    const RecordRead read = read_record_file(path);
    if (!read.error.empty()) {
        err << "zolm: " << read.error << '\n';
        return std::nullopt;
    }
    if (!read.warning.empty()) err << "zolm: " << read.warning << '\n';
    const GameHistory history = history_of(read.record);
    return csv ? history_csv(history) : history_table(history);
}

}  // namespace zolm
