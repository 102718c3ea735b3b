#include "app/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace zolm {

namespace {

std::optional<std::uint64_t> parse_seed(std::string_view text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

CommandLine usage_error(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    result.error = std::move(message);
    return result;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (arg == "--lines") {
            result.lines = true;
            continue;
        }
        if (arg == "--daily" || arg == "--csv") {
            (arg == "--daily" ? result.daily : result.csv) = true;
            continue;
        }
        // Options with a value, as "--name VALUE" or "--name=VALUE".
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name != "--seed" && name != "--record" && name != "--replay" && name != "--watch" &&
            name != "--history")
            return usage_error("unknown argument '" + std::string(arg) + "'");
        std::string_view value;
        if (name.size() < arg.size()) {
            value = arg.substr(name.size() + 1);
        } else {
            if (i + 1 >= argc)
                return usage_error("option '" + std::string(name) + "' needs " +
                                   (name == "--seed" ? "a number" : "a file name"));
            value = argv[++i];
        }
        if (name == "--seed") {
            result.seed = parse_seed(value);
            if (!result.seed)
                return usage_error("'" + std::string(value) +
                                   "' is not a seed (a whole number from 0 to "
                                   "18446744073709551615)");
            continue;
        }
        if (value.empty())
            return usage_error("option '" + std::string(name) + "' needs a file name");
        // Standard input carries the keys and standard output the screen: neither can
        // carry a record as well.
        if (value == "-")
            return usage_error("option '" + std::string(name) +
                               "' needs a file name, not '-' (standard input is for the keys, "
                               "standard output for the screen); a file named - is ./-");
        (name == "--record"   ? result.record_path
         : name == "--replay" ? result.replay_path
         : name == "--watch"  ? result.watch_path
                              : result.history_path) = std::string(value);
    }
    // A replay plays the seed it was recorded with, one record is played at a time, and
    // --history plays none: it tells of one. --record goes with any game played.
    const std::pair<std::string_view, bool> given[] = {
        {"--seed", result.seed.has_value()},
        {"--daily", result.daily},
        {"--replay", result.replay_path.has_value()},
        {"--watch", result.watch_path.has_value()},
        {"--history", result.history_path.has_value()},
        {"--record", result.record_path.has_value()},
    };
    for (std::size_t i = 0; i < std::size(given); ++i)
        for (std::size_t j = i + 1; j < std::size(given); ++j) {
            const auto [a, a_given] = given[i];
            const auto [b, b_given] = given[j];
            if (a_given && b_given && (b != "--record" || a == "--history"))
                return usage_error("options '" + std::string(a) + "' and '" + std::string(b) +
                                   "' cannot be used together");
        }
    if (result.csv && !result.history_path)
        return usage_error("option '--csv' needs '--history FILE'");
    if (result.history_path) result.action = CommandLine::Action::History;
    return result;
}

std::string help_text() {
    return "Usage: zolm [OPTION]...\n"
           "Live the working life of the programmer of ZOLM, a roguelike game: fix bugs,\n"
           "implement features, read the mail, look after the web site and upload new\n"
           "versions, until the game rating reaches 100% (victory) or falls to 0% (defeat).\n"
           "The game draws an 80x25 text screen in the terminal it is started from (80x24\n"
           "at least) and is played with the keyboard; keys can also be piped in.\n"
           "\n"
           "Options:\n"
           "  --seed N       play the game of seed N (0 to 18446744073709551615); the\n"
           "                 same seed and the same keys play the same game\n"
           "  --daily        play the game of the day: the seed YYYYMMDD of today's date\n"
           "                 in UTC (20261219 on 19 December 2026), the same for everyone\n"
           "  --record FILE  write the seed and every key typed to FILE as the game goes\n"
           "  --replay FILE  play the game recorded in FILE again at once, screen for\n"
           "                 screen, then go on from the keyboard\n"
           "  --watch FILE   show the game recorded in FILE at 4 keys a second, paused\n"
           "                 at its end; the keys typed meanwhile control it:\n"
           "                   space        pause and resume\n"
           "                   + -          faster and slower (x0.5 to x16)\n"
           "                   Left Right   one key back and on\n"
           "                   [ ]          to the morning before and the next\n"
           "                   Home End     to the start and the end of the record\n"
           "                   Enter        to the end of the record, and play on\n"
           "                   p            play on from here with the keyboard\n"
           "                   q            leave\n"
           "                 The terminal's title, and the row below the game's 25\n"
           "                 where there is one, say where the watching is.\n"
           "  --history FILE print the figures of each morning of the game in FILE: the\n"
           "                 date, time, rating, fan loyalty, version, the reports known\n"
           "                 and the bugs found, and the uploads of the day\n"
           "  --csv          with --history, print them as CSV\n"
           "  --lines        the line mode, for a screen reader or a braille display:\n"
           "                 after each key the rows of the screen that changed, as\n"
           "                 plain lines (no colour, no cursor moves), then the entry\n"
           "                 under a menu's marker as \"> Entry\" and an empty line;\n"
           "                 Ctrl+L says the whole screen again\n"
           "  --help         display this help and exit\n"
           "  --version      output version information and exit\n"
           "\n"
           "A record FILE is a regular file, not \"-\": standard input and output are the\n"
           "keys and the screen. With --replay or --watch, --record records the whole\n"
           "game, and into another file than the one played. A record cut off in its\n"
           "last line (a crash) replays its complete lines.\n"
           "\n"
           "A file named \"debug\" must be in the current directory (echo 0 > debug makes\n"
           "one). When its first number is 1 the status panel also shows the hidden\n"
           "counts; 0 plays normally. A replay takes that number from its record and does\n"
           "not read the \"debug\" file.\n"
           "\n"
           "Keys: 8 or Up and 2 or Down move the marker, x (or Ctrl+Enter, the same as\n"
           "Ctrl+J) confirms, w cancels; w in the main menu offers to quit (y/n).\n"
           "Ctrl-C ends at once; Ctrl-Z suspends.\n"
           "\n"
           "A terminal with TERM=dumb is refused, unless with --lines. When standard\n"
           "output is not a terminal, the screens go to it as escape sequences, or as\n"
           "lines with --lines.\n"
           "\n"
           "Exit status:\n"
           "  0    the game ended: victory, defeat or quitting\n"
           "  1    the help or the version could not be written\n"
           "  2    there is no \"debug\" file (another error number when it cannot be read)\n"
           "  106  the \"debug\" file does not begin with a number\n"
           "  64   a bad command line, a record file that cannot be used, or TERM=dumb\n"
           "  255  Ctrl-C, or the end of the input\n";
}

std::string version_text() { return "zolm " ZOLM_VERSION "\n"; }

int print_text(int fd, std::string_view text, std::ostream& err) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err << "zolm: write error: " << std::strerror(n < 0 ? errno : EIO) << '\n';
            return 1;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace zolm
