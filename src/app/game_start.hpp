#pragma once
// What a game starts from, all read and opened before the terminal is touched,
// so that each error is a plain line and an exit status.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/record_file.hpp"
#include "console/backend.hpp"
#include "console/console.hpp"

namespace zolm {

struct GameStart {
    std::uint64_t seed = 0;
    std::int32_t debug_value = 0;
    std::vector<KeyEvent> replay_keys;     // played before the keyboard
    bool watch = false;                    // the replay at a pace to follow, not at once
    std::unique_ptr<RecordWriter> record;  // receives every key, when recording
};

// Standard output and input as the program found them, and $TERM (null when unset).
struct Streams {
    bool out_is_terminal = false;
    bool in_is_terminal = false;
    const char* term = nullptr;
};

// First of all, before any file is read: a terminal that says it is dumb cannot show
// the screen, so it is refused with a line on `err` and status 64. Output that is not a
// terminal is never refused, whatever TERM says.
std::optional<int> refuse_dumb_terminal(const Streams& streams, std::ostream& err);

// Last, just before the game: when the screens go to a file or a pipe while the keys
// come from the keyboard, one line on `err` says so.
void note_screens_to_file(const Streams& streams, std::ostream& err);

// The seed of a game without --seed: the real-time clock's nanoseconds.
std::uint64_t seed_from_clock();

// In this order: the replay file, or else the "debug" file at `debug_path`; then the
// record file is created. On a failure writes its line (the "debug" file's on `out`,
// a record file's on `err`) and returns the exit status.
std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::ostream& out,
                                          std::ostream& err);

// One game on `terminal`, with the replay in front of it and the record behind it.
ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start);

}  // namespace zolm
