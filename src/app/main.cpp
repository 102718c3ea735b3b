// zolm: the game on the terminal (or the Windows console) it is started from.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_reports.hpp"
#include "app/game_start.hpp"
#include "game/panels.hpp"
#include "system/files.hpp"
#ifdef _WIN32
#include "windows/win32_console.hpp"
using PlatformBackend = zolm::WindowsConsole;
constexpr zolm::Edition kEdition = zolm::Edition::Windows;
#else
#include "terminal/terminal.hpp"
using PlatformBackend = zolm::TerminalBackend;
constexpr zolm::Edition kEdition = zolm::Edition::Terminal;
#endif

namespace {

zolm::CommandLine command_line(int argc, char** argv) {
    const std::vector<std::string> arguments = zolm::program_arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    return zolm::parse_command_line(static_cast<int>(pointers.size()), pointers.data());
}

// A report on standard output, or its error's status when it could not be made.
int print_report(const std::optional<std::string>& text) {
    return text ? zolm::print_text(zolm::kStandardOutput, *text, std::cerr) : zolm::kUsageStatus;
}

// The command line's answers that play no game, or nullopt for a game.
std::optional<int> answer_without_game(const zolm::CommandLine& command) {
    using zolm::CommandLine;
    using zolm::kStandardOutput;
    switch (command.action) {
        case CommandLine::Action::Help:
            return zolm::print_text(kStandardOutput, zolm::help_text(kEdition), std::cerr);
        case CommandLine::Action::Version:
            return zolm::print_text(kStandardOutput, zolm::version_text(), std::cerr);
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
    answer_file_size_limit();
    use_binary_streams();
    const CommandLine command = command_line(argc, argv);
    // The help into a closed output is an error, as it is into a full disk.
    if (const auto status = answer_without_game(command)) return *status;
    open_closed_standard_streams();

    const Streams streams{is_terminal(kStandardOutput), is_terminal(kStandardInput),
                          std::getenv("TERM"), command.lines};
    if (const auto status = refuse_dumb_terminal(streams, std::cerr)) return *status;
    auto prepared = prepare_game(command, "debug", seed_from_clock(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    GameStart& start = std::get<GameStart>(prepared);
    note_screens_to_file(streams, std::cerr);

    ProgramEnd end;
    int output_error = 0;
    {
        PlatformBackend terminal(command.lines ? PlatformBackend::Output::Lines
                                               : PlatformBackend::Output::Screen,
                                 status_panel_place);
        end = play_prepared(terminal, start);
        output_error = terminal.output_error();
    }  // the terminal is restored here
    // A closed pipe ends the game silently, as it ends any program.
    if (output_error != 0 && !is_broken_pipe(output_error))
        std::cerr << "zolm: cannot write the screen: " << describe_error(output_error).text << '\n';
    // Said before the game, and since drawn over: said again where it can be read.
    if (!start.warning.empty() && streams.out_is_terminal && is_terminal(kStandardError))
        std::cerr << "zolm: " << start.warning << '\n';
    const int status =
        start.record ? keep_record(*start.record, end.status, std::cerr) : end.status;
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    // Below the last screen, where the shell goes on.
    if (const std::string race = race_report(start); !race.empty())
        print_text(kStandardOutput, race, std::cerr);
    return status;
}
