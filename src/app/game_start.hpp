#pragma once
// What a game starts from, all read and opened before the terminal is touched,
// so that each error is a plain line and an exit status.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "app/viewer.hpp"
#include "console/backend.hpp"
#include "console/console.hpp"

namespace zolm {

struct GameStart {
    std::uint64_t seed = 0;
    std::int32_t debug_value = 0;
    std::vector<KeyEvent> replay_keys;     // played before the keyboard
    bool watch = false;                    // the replay watched, not played at once
    std::string record_name;               // the file replayed or watched, as it was given
    std::string warning;                   // what was left out of it, or empty
    std::unique_ptr<RecordWriter> record;  // receives every key, when recording
    // Each replayed key's screen shown as it is played (the terminal's --replay); false:
    // only where the keyboard goes on (a page, where no one could see the others).
    bool replay_shown = true;
    ReplayingBackend::Turn replay_turn = nullptr;  // given turns while replaying
};

// Standard output and input as the program found them, $TERM (null when unset), and
// whether the screens go out as plain lines (--lines).
struct Streams {
    bool out_is_terminal = false;
    bool in_is_terminal = false;
    const char* term = nullptr;
    bool lines = false;
};

// First of all, before any file is read: a terminal that says it is dumb cannot show
// the screen, so it is refused with a line on `err` and status 64. Output that is not a
// terminal is never refused, whatever TERM says, nor the line mode, which any terminal
// can show.
std::optional<int> refuse_dumb_terminal(const Streams& streams, std::ostream& err);

// Last, just before the game: when the screens go to a file or a pipe while the keys
// come from the keyboard, one line on `err` says so (not for lines: they read the same
// anywhere).
void note_screens_to_file(const Streams& streams, std::ostream& err);

// The seed of a game without --seed: the real-time clock's nanoseconds.
std::uint64_t seed_from_clock();

// The game of the day (--daily), the same everywhere: the date of `now` in UTC as the
// number YYYYMMDD, so 19 December 2026 is seed 20261219.
std::uint64_t daily_seed(std::time_t now);

// In this order: the replay file, or else the "debug" file at `debug_path`; then the
// record file is created, unless it is the file replayed (under any name: a record is
// never written over while it is played). On a failure writes its line (the "debug"
// file's on `out`, a record file's on `err`) and returns the exit status.
std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::ostream& out,
                                          std::ostream& err);

// One game on `terminal`, with the replay in front of it and the record behind it.
// A watched record is shown first, on the clock `now`, and the game goes on where
// watching ended; a signal meanwhile ends it there.
ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start,
                         Now now = std::chrono::steady_clock::now);

// --history: the figures of each day of the record at `path`, as a table or CSV; a
// warning about the record on `err`. Nullopt when it cannot be read: `err` says why.
std::optional<std::string> history_report(const std::string& path, bool csv, std::ostream& err);

}  // namespace zolm
