#pragma once
// What a game starts from, all read and opened before the terminal is touched,
// so that each error is a plain line and an exit status.
#include <cstdint>
#include <memory>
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
    std::unique_ptr<RecordWriter> record;  // receives every key, when recording
};

// In this order: the replay file, or else the "debug" file at `debug_path`; then the
// record file is created. On a failure writes its line (the "debug" file's on `out`,
// a record file's on `err`) and returns the exit status.
std::variant<GameStart, int> prepare_game(const CommandLine& command, const char* debug_path,
                                          std::uint64_t clock_seed, std::ostream& out,
                                          std::ostream& err);

// One game on `terminal`, with the replay in front of it and the record behind it.
ProgramEnd play_prepared(Backend& terminal, GameStart& start);

}  // namespace zolm
