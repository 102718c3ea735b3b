/*
 * Reads the program's arguments by the table of options and writes the help from that same table,
 * so an option added there is both understood and listed. Each argument is looked up, given its
 * value and handed to the option's own take, which fills in the command. Only when all are read is
 * their combination judged, from a list of flags that runs parallel to the table. The checks share
 * one convention: an empty string means no error, and any other text becomes the message of a
 * usage error.
 */
#include "app/command_line.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "app/options.hpp"
#include "app/shown_text.hpp"
#include "system/files.hpp"

namespace zolm {

namespace {

// The help around the list of options.
constexpr std::string_view kHelpHead =
    "Usage: zolm [OPTION]...\n"
    "Live the working life of the programmer of ZOLM, a roguelike game: fix bugs,\n"
    "implement features, read the mail, look after the web site and upload new\n"
    "versions, until the game rating reaches 100% (victory) or falls to 0% (defeat).\n"
    "The game draws an 80x25 text screen in the terminal it is started from (80x24\n"
    "at least) and is played with the keyboard; keys can also be piped in.\n"
    "\n"
    "Options:\n";

// The help's lines after the options, up to the line of the keys that end the game.
constexpr std::string_view kHelpTail =
    "\n"
    "A record FILE is a regular file, not \"-\": standard input and output are the\n"
    "keys and the screen. With --replay or --watch, --record records the whole\n"
    "game, and into another file than the one played. A record cut off in its\n"
    "last line (a crash) replays its complete lines.\n"
    "\n"
    "A record FILE that is read (--replay, --watch, --history, --link, --race, a\n"
    "board's entries) may also be a link to the game: an address ending in #g=...,\n"
    "or that fragment alone (./#g=... names a file). A link's &k=N opens --watch\n"
    "at key N, paused.\n"
    "\n"
    "A file named \"debug\" must be in the current directory (echo 0 > debug makes\n"
    "one). When its first number is 1 the status panel also shows the hidden\n"
    "counts; 0 plays normally. A replay takes that number from its record and does\n"
    "not read the \"debug\" file.\n"
    "\n"
    "Keys: 8 or Up and 2 or Down move the marker, x (or Ctrl+Enter, the same as\n"
    "Ctrl+J) confirms, w cancels; w in the main menu offers to quit (y/n).\n";

// That line, in each edition.
constexpr std::string_view kTerminalKeys = "Ctrl-C ends at once; Ctrl-Z suspends.\n";
constexpr std::string_view kWindowsKeys =
    "Ctrl-C or Ctrl+Break ends at once; Ctrl-Z is a key like any other.\n";

constexpr std::string_view kHelpEnd =
    "\n"
    "A terminal with TERM=dumb is refused, unless with --lines. When standard\n"
    "output is not a terminal, the screens go to it as escape sequences, or as\n"
    "lines with --lines.\n"
    "\n"
    "Exit status:\n"
    "  0    the game ended: victory, defeat or quitting\n"
    "  1    the help, the version, a report, the screens or the record could not\n"
    "       be written\n"
    "  2    there is no \"debug\" file (another error number when it cannot be read)\n"
    "  106  the \"debug\" file does not begin with a number\n"
    "  64   a bad command line, a record file, link or board that cannot be used,\n"
    "       or TERM=dumb\n"
    "  255  Ctrl-C, or the end of the input\n";

// Where an option's help begins on its line, and where its name does.
constexpr std::size_t kHelpColumn = 17;
constexpr std::string_view kNameIndent = "  ";

// Starts from a new CommandLine, so nothing taken from earlier arguments goes along with the
// error.
CommandLine usage_error(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::UsageError;
    result.error = std::move(message);
    return result;
}

// The name must match in full; a shortened one finds nothing.
const Option* find_option(std::string_view name) {
    for (const Option& option : options())
        if (option.name == name) return &option;
    return nullptr;
}

// The option must be an element of the table itself: the distance from the table's start has no
// meaning for a copy.
std::size_t index_of(const Option& option) {
    return static_cast<std::size_t>(&option - options().data());
}

// "" for a file name an option can take; standard input carries the keys and standard
// output the screen, so neither can carry a record as well.
std::string file_name_error(const Option& option, std::string_view value) {
    const std::string name(option.name);
    if (value.empty()) return "option '" + name + "' needs a file name";
    // Only the bare dash is refused; "./-" passes as a name like any other.
    if (value == "-")
        return "option '" + name +
               "' needs a file name, not '-' (standard input is for the keys, standard "
               "output for the screen); a file named - is ./-";
    return "";
}

std::string needs_value(const Option& option) {
    // Any kind of value but a number or an address is called a file name here, so a new kind needs
    // its own case.
    const char* what = option.value == OptionValue::Number    ? "a number"
                       : option.value == OptionValue::Address ? "an address"
                                                              : "a file name";
    return "option '" + std::string(option.name) + "' needs " + what;
}

// "" when one of the options that `option` needs is given, else what it needs.
std::string needs_error(const Option& option, const std::vector<bool>& given) {
    std::string wanted;
    // The needed names are separated by single blanks, and one of them given is enough. For "a b",
    // the first turn takes "a" and removes two characters; the second takes "b", where the removal
    // is held to the one character left. With nothing needed the loop does not run and the answer
    // is "".
    for (std::string_view names = option.needs; !names.empty();) {
        const std::size_t end = std::min(names.find(' '), names.size());
        const Option* needed = find_option(names.substr(0, end));
        names.remove_prefix(std::min(end + 1, names.size()));
        // A name the table lacks is left out of the message; if no other is wanted either, the
        // option passes.
        if (needed == nullptr) continue;
        if (given[index_of(*needed)]) return "";
        wanted += std::string(wanted.empty() ? "" : " or ") + "'" + std::string(needed->name) +
                  " " + std::string(value_name(needed->value)) + "'";
    }
    return wanted.empty() ? "" : "option '" + std::string(option.name) + "' needs " + wanted;
}

bool picks_game(const Option& option) {
    return option.role == OptionRole::PicksGame || option.role == OptionRole::TellsGame;
}

std::string used_together(const Option& first, const Option& second) {
    return "options '" + std::string(first.name) + "' and '" + std::string(second.name) +
           "' cannot be used together";
}

// "" when the options given (`given`, by their place in the table) go together: one
// game at most, a game played where an option needs one, each with what it needs.
std::string combination_error(const std::vector<bool>& given) {
    const std::span<const Option> table = options();
    // Two options that each choose a game clash whichever comes first, so looking at each pair
    // once is enough.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (given[i] && given[j] && picks_game(table[i]) && picks_game(table[j]))
                return used_together(table[i], table[j]);
    // Here the two roles differ, so the pair is tried in both orders: j starts from 0, not from i
    // + 1.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = 0; j < table.size(); ++j)
            if (given[i] && given[j] && table[i].role == OptionRole::TellsGame &&
                table[j].role == OptionRole::NeedsPlay)
                return used_together(table[i], table[j]);
    // Comes last, so options that clash are reported before one that lacks its companion.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (given[i])
            if (std::string error = needs_error(table[i], given); !error.empty()) return error;
    return "";
}

// One option's lines of the help: its name and value, then its text in the column.
std::string option_help(const Option& option) {
    std::string line = std::string(kNameIndent) + std::string(option.name);
    if (option.value != OptionValue::None) line += " " + std::string(value_name(option.value));
    // Pads the name to the help's column, with at least one blank after it. A name and value of 10
    // characters get 7 blanks; of 20, just one, and the text then begins past the column.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    std::string text;
    std::string_view help = option.help;
    // Each line break in the help text closes a line, and the next begins with blanks up to the
    // column instead of the name. What follows the last break is added after the loop.
    for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;) {
        text += line + std::string(help.substr(0, end)) + "\n";
        line.assign(kHelpColumn, ' ');
        help.remove_prefix(end + 1);
    }
    return text + line + std::string(help) + "\n";
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine command;
    // One flag for each option, at its place in the table, as combination_error expects.
    std::vector<bool> given(options().size(), false);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Without '=' this is npos, and the lookup below takes the whole argument as the name.
        // With several, the first one splits, so a value may contain '=' itself.
        const std::size_t equals = arg.find('=');
        const Option* option = find_option(arg.substr(0, equals));
        // A value attached to an option that takes none is refused as unknown, not dropped.
        if (option == nullptr || (option->value == OptionValue::None && equals != arg.npos))
            return usage_error("unknown argument '" + shown_name(arg) + "'");
        std::string_view value;
        if (option->value != OptionValue::None) {
            // The value follows '=' or is the next argument, which is used up even if it looks
            // like an option. An empty value after '=' counts as given, and is left to the checks
            // below.
            if (equals != arg.npos) value = arg.substr(equals + 1);
            else if (i + 1 < argc) value = argv[++i];
            else return usage_error(needs_value(*option));
        }
        // File names are checked before take is called, so an option does not receive an empty
        // name or a bare dash.
        std::string error =
            option->value == OptionValue::File ? file_name_error(*option, value) : "";
        if (error.empty()) error = option->take(command, value);
        if (!error.empty()) return usage_error(std::move(error));
        // Help and version return at once: later arguments are not looked at, nor is the
        // combination judged. A mistake before them is still reported.
        if (command.action == CommandLine::Action::Help ||
            command.action == CommandLine::Action::Version)
            return command;
        // Marked only once its value was accepted. Giving an option again sets the same flag, so
        // it does not clash with itself here.
        given[index_of(*option)] = true;
    }
    if (std::string error = combination_error(given); !error.empty())
        return usage_error(std::move(error));
    return command;
}

std::string help_text(Edition edition) {
    std::string text(kHelpHead);
    for (const Option& option : options()) text += option_help(option);
    text += kHelpTail;
    // The only part that differs between the editions; the rest of the help is the same text for
    // both.
    text += edition == Edition::Windows ? kWindowsKeys : kTerminalKeys;
    return text + std::string(kHelpEnd);
}

// The version must be defined as a string literal, since it is joined to its neighbours at compile
// time.
std::string version_text() { return "zolm " ZOLM_VERSION "\n"; }

// Gives 0 when everything was written and 1 when not, which agrees with the exit status the help
// promises. The reason goes to the separate error stream, as the output itself has just failed.
int print_text(int fd, std::string_view text, std::ostream& err) {
    SystemError error;
    if (write_all_to(fd, text, error)) return 0;
    err << "zolm: write error: " << error.text << '\n';
    return 1;
}

}  // namespace zolm
