#pragma once
// The command line, read with the table of options (app/options.hpp), which also
// writes the help's list of them.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zolm {

// How --history and --board write their reports.
enum class ReportFormat { Table, Csv };

struct CommandLine {
    enum class Action { Play, History, Link, Board, Help, Version, UsageError } action = Action::Play;
    std::optional<std::uint64_t> seed;
    bool daily = false;  // --daily: the seed of today's date
    std::optional<std::string> record_path;  // --record FILE: write the keys typed to FILE
    std::optional<std::string> replay_path;  // --replay FILE: play FILE's game again
    std::optional<std::string> watch_path;   // --watch FILE: the same, at a pace to follow
    std::optional<std::string> history_path; // --history FILE: FILE's figures of each day
    std::optional<std::string> link_path;    // --link FILE: the link to FILE's game
    std::optional<std::string> site;         // --site URL: the page's address, for --link
    std::optional<std::string> board_path;   // --board FILE: the ranking of FILE's games
    std::optional<std::string> race_path;    // --race FILE: FILE's game beside ours
    ReportFormat report_format = ReportFormat::Table;  // --csv: those reports as CSV
    bool lines = false;  // --lines: the screens as plain lines, for a screen reader
    std::string error;  // for UsageError: what was wrong
};

CommandLine parse_command_line(int argc, const char* const* argv);

// Where the game runs, for the keys its help tells of: a terminal suspends on Ctrl-Z;
// a Windows console has no shell to suspend to, and ends on Ctrl+Break too.
enum class Edition { Terminal, Windows };

std::string help_text(Edition edition = Edition::Terminal);
std::string version_text();

// Writes all of `text` to `fd`, for --help and --version: 0, or after a failed write
// (a full disk, a closed pipe) "zolm: write error: ..." on `err` and status 1.
int print_text(int fd, std::string_view text, std::ostream& err);

constexpr int kUsageStatus = 64;

}  // namespace zolm
