/*
 * Turns the arguments into one CommandLine value for the caller to act on, and holds the help and
 * version texts. Arguments are read from left to right, and the first help, version or error
 * settles the result at once, so what follows it is not looked at. Nothing is printed here; an
 * error travels back as a message.
 */
#include "frame/command_line.hpp"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace zolm {

namespace {

// Accepts digits alone: an empty text, a sign, a space or a value past 64 bits gives nullopt.
std::optional<std::uint64_t> parse_seed(std::string_view text) {
    // The largest 64-bit value has 20 digits; longer text is refused even when its extra digits
    // are leading zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // Checked before multiplying, as unsigned overflow would wrap silently. With value
        // 1844674407370955161, a digit 5 gives that same number as the limit and passes, while a
        // digit 6 gives 1844674407370955160 and is refused.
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
        std::string_view value;
        if (arg == "--seed") {
            if (i + 1 >= argc) return usage_error("option '--seed' needs a number");
            // The next argument is taken whatever it looks like, so "--seed --help" is reported as
            // a bad seed.
            value = argv[++i];
        } else if (arg.substr(0, 7) == "--seed=") {
            value = arg.substr(7);
        } else {
            return usage_error("unknown argument '" + std::string(arg) + "'");
        }
        // A repeated option overwrites the earlier seed, so the last one counts.
        result.seed = parse_seed(value);
        if (!result.seed)
            return usage_error("'" + std::string(value) +
                               "' is not a seed (a whole number from 0 to 18446744073709551615)");
    }
    return result;
}

std::string help_text() {
    return "Usage: zolm [--seed N]\n"
           "A text-mode game about the working life of the programmer of ZOLM.\n"
           "Fix bugs, implement features, read mail and upload versions until the game\n"
           "rating reaches 100 (victory) or falls to 0 (defeat).\n"
           "\n"
           "Options:\n"
           "  --seed N     play the game of seed N (0 to 18446744073709551615);\n"
           "               the same seed and keys play the same game\n"
           "  --help       show this help and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "A file named \"debug\" must be in the current directory. When its first number\n"
           "is 1 the status panel also shows the hidden counts; 0 plays normally.\n"
           "\n"
           "Keys: 8 or Up and 2 or Down move the marker, x (or Ctrl+Enter) confirms,\n"
           "w cancels; w in the main menu offers to quit (y/n). Ctrl-C ends at once.\n"
           "\n"
           "Exit status: 0 after the game ends; 2 (or another error number) when the\n"
           "\"debug\" file cannot be read; 106 when it holds no number; 64 for a bad\n"
           "command line; 255 after Ctrl-C or the end of input.\n";
}

std::string version_text() { return "zolm 1.0.0\n"; }

}  // namespace zolm
