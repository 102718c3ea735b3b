// zolm: the game on the terminal it is started from.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/command_line.hpp"
#include "app/game_start.hpp"
#include "terminal/terminal.hpp"

namespace {

std::uint64_t clock_seed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ULL +
           static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Action::Help: std::cout << help_text(); return 0;
        case CommandLine::Action::Version: std::cout << version_text(); return 0;
        case CommandLine::Action::UsageError:
            std::cerr << "zolm: " << command.error << "\nTry 'zolm --help' for more information.\n";
            return kUsageStatus;
        case CommandLine::Action::Play: break;
    }

    auto prepared = prepare_game(command, "debug", clock_seed(), std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    GameStart& start = std::get<GameStart>(prepared);

    ProgramEnd end;
    {
        TerminalBackend terminal;
        end = play_prepared(terminal, start);
    }  // the terminal is restored here
    if (start.record && !start.record->error().empty())
        std::cerr << "zolm: " << start.record->error() << " (the record stops there)\n";
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    return end.status;
}
