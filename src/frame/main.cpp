// zolm: the game on the terminal it is started from.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "frame/command_line.hpp"
#include "frame/debug_file.hpp"
#include "frame/game_flow.hpp"
#include "frame/terminal.hpp"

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

    // The "debug" file is read before the terminal is touched: its error is a plain line.
    const DebugFileResult debug = read_debug_file("debug");
    if (debug.error != 0) {
        std::cout << runtime_error_line(debug) << '\n' << std::flush;
        return debug.error;
    }

    ProgramEnd end;
    {
        TerminalBackend terminal;
        end = play_game(terminal, command.seed.value_or(clock_seed()), debug.value);
    }  // the terminal is restored here
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    return end.status;
}
