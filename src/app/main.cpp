// zolm: the game on the terminal (or the Windows console) it is started from.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_start.hpp"
#include "system/files.hpp"
#ifdef _WIN32
#include "windows/win32_console.hpp"
using PlatformBackend = zolm::WindowsConsole;
#else
#include "terminal/terminal.hpp"
using PlatformBackend = zolm::TerminalBackend;
#endif

namespace {

zolm::CommandLine command_line(int argc, char** argv) {
    const std::vector<std::string> arguments = zolm::program_arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    return zolm::parse_command_line(static_cast<int>(pointers.size()), pointers.data());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    use_binary_streams();
    const CommandLine command = command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Action::Help: return print_text(kStandardOutput, help_text(), std::cerr);
        case CommandLine::Action::Version:
            return print_text(kStandardOutput, version_text(), std::cerr);
        case CommandLine::Action::UsageError:
            std::cerr << "zolm: " << command.error << "\nTry 'zolm --help' for more information.\n";
            return kUsageStatus;
        case CommandLine::Action::History:
            if (const auto text = history_report(*command.history_path, command.csv, std::cerr))
                return print_text(kStandardOutput, *text, std::cerr);
            return kUsageStatus;
        case CommandLine::Action::Play: break;
    }

    const Streams streams{is_terminal(kStandardOutput), is_terminal(kStandardInput),
                          std::getenv("TERM"), command.lines};
    if (const auto status = refuse_dumb_terminal(streams, std::cerr)) return *status;
    auto prepared = prepare_game(command, "debug", seed_from_clock(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    GameStart& start = std::get<GameStart>(prepared);
    note_screens_to_file(streams, std::cerr);

    ProgramEnd end;
    {
        PlatformBackend terminal(command.lines ? PlatformBackend::Output::Lines
                                               : PlatformBackend::Output::Screen);
        end = play_prepared(terminal, start);
    }  // the terminal is restored here
    // Said before the game, and since drawn over: said again where it can be read.
    if (!start.warning.empty() && streams.out_is_terminal && is_terminal(kStandardError))
        std::cerr << "zolm: " << start.warning << '\n';
    if (start.record && !start.record->error().empty())
        std::cerr << "zolm: " << start.record->error() << " (the record stops there)\n";
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    return end.status;
}
