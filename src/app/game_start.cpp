#include "app/game_start.hpp"

#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/debug_file.hpp"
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

}  // namespace

std::optional<int> refuse_dumb_terminal(const Streams& streams, std::ostream& err) {
    if (!streams.out_is_terminal || streams.term == nullptr ||
        std::string_view(streams.term) != "dumb")
        return std::nullopt;
    err << "zolm: a dumb terminal (TERM=dumb) cannot show the game's screen; play it in "
           "another terminal\n";
    return kUsageStatus;
}

void note_screens_to_file(const Streams& streams, std::ostream& err) {
    if (!streams.out_is_terminal && streams.in_is_terminal)
        err << "zolm: standard output is not a terminal, so the screens go to it as escape "
               "sequences; the keys come from the keyboard\n";
}

std::uint64_t seed_from_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
           static_cast<std::uint64_t>(now.tv_nsec);
}

std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::ostream& out,
                                          std::ostream& err) {
    GameStart start;
    if (command.replay_path || command.watch_path) {
        // The record's own "debug" number, so that the screens come back as they were.
        RecordRead read = read_record_file(command.replay_path ? *command.replay_path
                                                               : *command.watch_path);
        if (!read.error.empty()) {
            err << "zolm: " << read.error << '\n';
            return kUsageStatus;
        }
        if (!read.warning.empty()) err << "zolm: " << read.warning << '\n';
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
        start.seed = command.seed.value_or(clock_seed);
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

ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start) {
    // The record, when there is one, takes the keys the game gets: the replayed ones
    // and the keyboard's, never the watching controls.
    const auto play_on = [&](TimedBackend& keys) {
        if (!start.record) return play_game(keys, start.seed, start.debug_value);
        RecordingBackend recording(keys, *start.record);
        return play_game(recording, start.seed, start.debug_value);
    };
    if (start.watch) {
        WatchingBackend watching(terminal, start.replay_keys);
        return play_on(watching);
    }
    ReplayingBackend replaying(terminal, start.replay_keys);
    return play_on(replaying);
}

}  // namespace zolm
