#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zolm {

struct CommandLine {
    enum class Action { Play, Help, Version, UsageError } action = Action::Play;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> record_path;  // --record FILE: write the keys typed to FILE
    std::optional<std::string> replay_path;  // --replay FILE: play FILE's game again
    std::string error;  // for UsageError: what was wrong
};

CommandLine parse_command_line(int argc, const char* const* argv);

std::string help_text();
std::string version_text();

constexpr int kUsageStatus = 64;

}  // namespace zolm
