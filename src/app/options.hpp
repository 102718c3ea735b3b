#pragma once
// The program's options, one row each: the command line is read with this table and
// the help's list of options is written from it. An option is one row and its handler.
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.hpp"

namespace zolm {

// What follows an option's name, as "--name VALUE" or "--name=VALUE".
enum class OptionValue {
    None,    // a switch: "--name" alone
    Number,  // "N"
    File,    // "FILE": a file name, never empty and never "-"
    Address, // "URL": a web address
};

// What an option says about the game, for the options that cannot go together.
enum class OptionRole {
    Setting,    // goes with any other
    PicksGame,  // which game is played: one such option at most
    TellsGame,  // tells of a record and plays none: picks the game, and no game is played
    NeedsPlay,  // only where a game is played
};

struct Option {
    std::string_view name;  // "--seed"
    OptionValue value;
    OptionRole role;
    std::string_view needs;  // the options this one is used only with (one of), or empty
    std::string_view help;   // its lines in the help, '\n' between them
    // Takes the option's value (empty for a switch) into `command`: "" or why not.
    std::string (*take)(CommandLine& command, std::string_view value);
};

// In the order of the help.
std::span<const Option> options();

// "N", "FILE", "URL", or empty for a switch.
std::string_view value_name(OptionValue value);

}  // namespace zolm
