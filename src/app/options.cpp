/*
 * Keeps the command line's options as one table, with a handler for each row. A handler writes its
 * option into a CommandLine and returns an empty string, or the reason when it refuses the value,
 * which here only --seed's does. The handlers don't check one another's fields: which options
 * exclude or need each other stands as data in the table's role and needs columns. Callers reach
 * the table through options().
 */
#include "app/options.hpp"

#include <cstdint>
#include <optional>

#include "app/shown_text.hpp"

namespace zolm {

namespace {

using Action = CommandLine::Action;

// Builds the number digit by digit from the left, and gives nothing for empty text, a sign, a
// space or a number that doesn't fit in 64 bits.
std::optional<std::uint64_t> parse_seed(std::string_view text) {
    // The greatest seed has 20 digits, so a longer text is refused at once, even one that is long
    // only by its leading zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // Tested before the multiplication, as an unsigned overflow would wrap round to a wrong
        // seed unnoticed. After 1844674407370955161 a last digit 5 still passes and gives the
        // maximum; with 6 the bound falls to 1844674407370955160 and the number is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string take_seed(CommandLine& command, std::string_view value) {
    // Stored before it is checked: a refused value leaves the seed empty, even where an earlier
    // one was set.
    command.seed = parse_seed(value);
    if (command.seed) return "";
    return "'" + shown_name(value) +
           "' is not a seed (a whole number from 0 to 18446744073709551615)";
}

std::string take_daily(CommandLine& command, std::string_view) {
    command.daily = true;
    return "";
}

// Copies the name, since a string_view doesn't own its characters; the file is neither opened nor
// checked here.
std::string take_record(CommandLine& command, std::string_view file) {
    command.record_path = std::string(file);
    return "";
}

std::string take_replay(CommandLine& command, std::string_view file) {
    command.replay_path = std::string(file);
    return "";
}

std::string take_watch(CommandLine& command, std::string_view file) {
    command.watch_path = std::string(file);
    return "";
}

// Sets the action along with the path. The action is a single field, so after take_history and
// then take_link both paths are set, but the action is Link.
std::string take_history(CommandLine& command, std::string_view file) {
    command.history_path = std::string(file);
    command.action = Action::History;
    return "";
}

std::string take_link(CommandLine& command, std::string_view file) {
    command.link_path = std::string(file);
    command.action = Action::Link;
    return "";
}

std::string take_site(CommandLine& command, std::string_view address) {
    command.site = std::string(address);
    return "";
}

std::string take_board(CommandLine& command, std::string_view file) {
    command.board_path = std::string(file);
    command.action = Action::Board;
    return "";
}

// Unlike take_history and take_board, leaves the action alone, as a race is a game played.
std::string take_race(CommandLine& command, std::string_view file) {
    command.race_path = std::string(file);
    return "";
}

std::string take_csv(CommandLine& command, std::string_view) {
    command.report_format = ReportFormat::Csv;
    return "";
}

std::string take_lines(CommandLine& command, std::string_view) {
    command.lines = true;
    return "";
}

std::string take_help(CommandLine& command, std::string_view) {
    command.action = Action::Help;
    return "";
}

std::string take_version(CommandLine& command, std::string_view) {
    command.action = Action::Version;
    return "";
}

using Value = OptionValue;
using Role = OptionRole;

// Names in the needs column are parted by a space, as in "--history --board", and the help's line
// breaks and indents are written by hand. The texts are literals, so the string_views into them
// stay valid for the whole run.
constexpr Option kOptions[] = {
    {"--seed", Value::Number, Role::PicksGame, "",
     "play the game of seed N (0 to 18446744073709551615); the\n"
     "same seed and the same keys play the same game",
     take_seed},
    {"--daily", Value::None, Role::PicksGame, "",
     "play the game of the day: the seed YYYYMMDD of today's date\n"
     "in UTC (20261219 on 19 December 2026), the same for everyone",
     take_daily},
    {"--record", Value::File, Role::NeedsPlay, "",
     "write the seed and every key typed to FILE as the game goes", take_record},
    {"--replay", Value::File, Role::PicksGame, "",
     "play the game recorded in FILE again at once, screen for\n"
     "screen, then go on from the keyboard",
     take_replay},
    {"--watch", Value::File, Role::PicksGame, "",
     "show the game recorded in FILE at 4 keys a second, paused\n"
     "at its end; the keys typed meanwhile control it:\n"
     "  space        pause and resume\n"
     "  + -          faster and slower (x0.5 to x16)\n"
     "  Left Right   one key back and on\n"
     "  [ ]          to the morning before and the next\n"
     "  Home End     to the start and the end of the record\n"
     "  Enter        to the end of the record, and play on\n"
     "  p            play on from here with the keyboard\n"
     "  q            leave\n"
     "The terminal's title, and the row below the game's 25\n"
     "where there is one, say where the watching is.",
     take_watch},
    {"--history", Value::File, Role::TellsGame, "",
     "print the figures of each morning of the game in FILE: the\n"
     "date, time, rating, fan loyalty, version, the reports known\n"
     "and the bugs found, and the uploads of the day",
     take_history},
    {"--link", Value::File, Role::TellsGame, "",
     "print the link to the game in FILE, the fragment #g=... that\n"
     "the page's Share makes (after the page's address, with --site)",
     take_link},
    {"--site", Value::Address, Role::Setting, "--link",
     "with --link, the address of the page the link opens (else\n"
     "$ZOLM_SITE, else none)",
     take_site},
    {"--board", Value::File, Role::TellsGame, "",
     "rank the games of the board in FILE (one a line: a name, then\n"
     "a link or a record file) from their replays alone: won games\n"
     "by fewest days, then the rest by their last rating",
     take_board},
    {"--race", Value::File, Role::PicksGame, "",
     "play the game in FILE from its start against it: its figures\n"
     "of the same day (the ghost's) stand below the screen and in\n"
     "the title; both games' last ones are printed at the end",
     take_race},
    {"--csv", Value::None, Role::Setting, "--history --board",
     "with --history or --board, print them as CSV", take_csv},
    {"--lines", Value::None, Role::Setting, "",
     "the line mode, for a screen reader or a braille display:\n"
     "after each key the lines of the screen that changed, as\n"
     "plain lines (no colour, no cursor moves), the status\n"
     "panel's after the rest, then the entry under a menu's\n"
     "marker as \"> Entry\" and an empty line; Ctrl+L says the\n"
     "whole screen again",
     take_lines},
    {"--help", Value::None, Role::Setting, "", "display this help and exit", take_help},
    {"--version", Value::None, Role::Setting, "", "output version information and exit",
     take_version},
};

}  // namespace

std::span<const Option> options() { return kOptions; }

std::string_view value_name(OptionValue value) {
    switch (value) {
        case OptionValue::Number: return "N";
        case OptionValue::File: return "FILE";
        case OptionValue::Address: return "URL";
        // A switch leaves by the return below; with no default label, a compiler can warn of an
        // enum value forgotten here.
        case OptionValue::None: break;
    }
    return "";
}

}  // namespace zolm
