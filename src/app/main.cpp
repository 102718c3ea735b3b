// zolm: the game on the terminal it is started from.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/command_line.hpp"
#include "app/game_reports.hpp"
#include "app/game_start.hpp"
#include "terminal/terminal.hpp"

namespace {

// A report on standard output, or its error's status when it could not be made.
int print_report(const std::optional<std::string>& text) {
    return text ? zolm::print_text(STDOUT_FILENO, *text, std::cerr) : zolm::kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Action::Help: return print_text(STDOUT_FILENO, help_text(), std::cerr);
        case CommandLine::Action::Version:
            return print_text(STDOUT_FILENO, version_text(), std::cerr);
        case CommandLine::Action::UsageError:
            std::cerr << "zolm: " << command.error << "\nTry 'zolm --help' for more information.\n";
            return kUsageStatus;
        case CommandLine::Action::History:
            return print_report(history_report(*command.history_path, command.csv, std::cerr));
        case CommandLine::Action::Link: {
            const char* site = command.site ? command.site->c_str() : std::getenv("ZOLM_SITE");
            return print_report(link_report(*command.link_path, site ? site : "", std::cerr));
        }
        case CommandLine::Action::Board:
            return print_report(board_report(*command.board_path, command.csv, std::cerr));
        case CommandLine::Action::Play: break;
    }

    const Streams streams{::isatty(STDOUT_FILENO) == 1, ::isatty(STDIN_FILENO) == 1,
                          std::getenv("TERM"), command.lines};
    if (const auto status = refuse_dumb_terminal(streams, std::cerr)) return *status;
    auto prepared = prepare_game(command, "debug", seed_from_clock(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    GameStart& start = std::get<GameStart>(prepared);
    note_screens_to_file(streams, std::cerr);

    ProgramEnd end;
    {
        TerminalBackend terminal(command.lines ? TerminalBackend::Output::Lines
                                               : TerminalBackend::Output::Screen);
        end = play_prepared(terminal, start);
    }  // the terminal is restored here
    // Said before the game, and since drawn over: said again where it can be read.
    if (!start.warning.empty() && streams.out_is_terminal && ::isatty(STDERR_FILENO) == 1)
        std::cerr << "zolm: " << start.warning << '\n';
    if (start.record && !start.record->error().empty())
        std::cerr << "zolm: " << start.record->error() << " (the record stops there)\n";
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    // Below the last screen, where the shell goes on.
    if (const std::string race = race_report(start); !race.empty())
        print_text(STDOUT_FILENO, race, std::cerr);
    return end.status;
}
