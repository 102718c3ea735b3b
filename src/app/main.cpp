// zolm: the game on the terminal it is started from.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "app/command_line.hpp"
#include "app/game_reports.hpp"
#include "app/game_start.hpp"
#include "game/panels.hpp"
#include "terminal/terminal.hpp"

namespace {

// Standard input, output or error closed by the caller is opened on /dev/null before
// any file is, so that a record file never takes the place of the screen or of a
// message.
void open_closed_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// A report on standard output, or its error's status when it could not be made.
int print_report(const std::optional<std::string>& text) {
    return text ? zolm::print_text(STDOUT_FILENO, *text, std::cerr) : zolm::kUsageStatus;
}

// The command line's answers that play no game, or nullopt for a game.
std::optional<int> answer_without_game(const zolm::CommandLine& command) {
    using zolm::CommandLine;
    switch (command.action) {
        case CommandLine::Action::Help:
            return zolm::print_text(STDOUT_FILENO, zolm::help_text(), std::cerr);
        case CommandLine::Action::Version:
            return zolm::print_text(STDOUT_FILENO, zolm::version_text(), std::cerr);
        case CommandLine::Action::UsageError:
            std::cerr << "zolm: " << command.error << "\nTry 'zolm --help' for more information.\n";
            return zolm::kUsageStatus;
        case CommandLine::Action::History:
            return print_report(
                zolm::history_report(*command.history_path, command.report_format, std::cerr));
        case CommandLine::Action::Link: {
            const char* site = command.site ? command.site->c_str() : std::getenv("ZOLM_SITE");
            return print_report(zolm::link_report(*command.link_path, site ? site : "", std::cerr));
        }
        case CommandLine::Action::Board:
            return print_report(
                zolm::board_report(*command.board_path, command.report_format, std::cerr));
        case CommandLine::Action::Play: break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    // A file grown past its limit (ulimit -f) is a write error that the program
    // answers, not a signal that kills it.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine command = parse_command_line(argc, argv);
    // The help into a closed output is an error, as it is into a full disk.
    if (const auto status = answer_without_game(command)) return *status;
    open_closed_standard_streams();

    const Streams streams{::isatty(STDOUT_FILENO) == 1, ::isatty(STDIN_FILENO) == 1,
                          std::getenv("TERM"), command.lines};
    if (const auto status = refuse_dumb_terminal(streams, std::cerr)) return *status;
    auto prepared = prepare_game(command, "debug", seed_from_clock(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    GameStart& start = std::get<GameStart>(prepared);
    note_screens_to_file(streams, std::cerr);

    ProgramEnd end;
    int output_error = 0;
    {
        TerminalBackend terminal(command.lines ? TerminalBackend::Output::Lines
                                               : TerminalBackend::Output::Screen,
                                 status_panel_place);
        end = play_prepared(terminal, start);
        output_error = terminal.output_error();
    }  // the terminal is restored here
    // A closed pipe ends the game silently, by its signal, as it ends any program.
    if (output_error != 0 && output_error != EPIPE)
        std::cerr << "zolm: cannot write the screen: " << std::strerror(output_error) << '\n';
    // Said before the game, and since drawn over: said again where it can be read.
    if (!start.warning.empty() && streams.out_is_terminal && ::isatty(STDERR_FILENO) == 1)
        std::cerr << "zolm: " << start.warning << '\n';
    const int status =
        start.record ? keep_record(*start.record, end.status, std::cerr) : end.status;
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    // Below the last screen, where the shell goes on.
    if (const std::string race = race_report(start); !race.empty())
        print_text(STDOUT_FILENO, race, std::cerr);
    return status;
}
