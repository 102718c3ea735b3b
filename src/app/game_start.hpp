#pragma once
// What a game starts from, all read and opened before the terminal is touched,
// so that each error is a plain line and an exit status. The lines for a person are
// added to strings the caller writes out (no streams: the browser's build stays small).
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_history.hpp"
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
    std::optional<std::size_t> watch_at;   // where watching begins, paused (a link's &k=N)
    std::string record_name;               // the file replayed, watched or raced, or "a link"
    std::optional<GameHistory> ghost;      // a race's: the other game, played through
    std::optional<GameHistory> raced;      // after a race: ours
    std::string warning;                   // what was left out of it, or empty
    std::unique_ptr<RecordWriter> record;  // receives every key, when recording
    // Each replayed key's screen shown as it is played (the terminal's --replay), or
    // only where the keyboard goes on (a page, where no one could see the others).
    ReplayingBackend::Screens replay_screens = ReplayingBackend::Screens::EachShown;
    ReplayTurn replay_turn = nullptr;  // given turns while replaying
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
std::optional<int> refuse_dumb_terminal(const Streams& streams, std::string& err);

// Last, just before the game: when the screens go to a file or a pipe while the keys
// come from the keyboard, one line on `err` says so (not for lines: they read the same
// anywhere).
void note_screens_to_file(const Streams& streams, std::string& err);

// The seed of a game without --seed: the real-time clock's nanoseconds.
std::uint64_t seed_from_clock();

// The game of the day (--daily), the same everywhere: the date of `now` in UTC as the
// number YYYYMMDD, so 19 December 2026 is seed 20261219.
std::uint64_t daily_seed(std::time_t now);

// In this order: the record replayed, watched or raced (a file or a link), or else
// the "debug" file at `debug_path`; then the record file is created, unless it is the
// file read (under any name: a record is never written over while it is played). On a
// failure writes its line (the "debug" file's on `out`, a record file's on `err`) and
// returns the exit status. `turn` is offered while a record file is read, and while a
// race's ghost is played through (history_of).
std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::string& out,
                                          std::string& err, ReplayTurn turn = nullptr);

// One game on `terminal`, with the replay in front of it and the record behind it.
// A watched record is shown first, on the clock `now`, and the game goes on where
// watching ended; a signal meanwhile ends it there. A race leaves our game's figures
// in `start.raced`.
ProgramEnd play_prepared(TimedBackend& terminal, GameStart& start,
                         Now now = std::chrono::steady_clock::now);

// After the game, once the terminal is the shell's again: a record whose file could not
// take it all is written whole to another file, or failing that to `err`, and `err`
// says where. Returns the exit status: the game's, and never 0 after such a failure.
int keep_record(const RecordWriter& record, int status, std::string& err);

// --history: the figures of each day of the record at `path` (a file or a link), as a
// table or CSV; a warning about the record on `err`. Nullopt when it cannot be read:
// `err` says why.
std::optional<std::string> history_report(const std::string& path, ReportFormat format,
                                          std::string& err);

// After a race: both games' last figures, for standard output.
std::string race_report(const GameStart& start);

}  // namespace zolm
