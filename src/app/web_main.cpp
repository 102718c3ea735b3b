// zolm in a web page. The page passes the options (--seed, --replay, --record), has put
// the "debug" file in the current folder of the in-memory file system, and is told at the
// end, once, how the game went: the exit status, how it ended and what there is to say.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include <emscripten.h>

#include "app/command_line.hpp"
#include "app/game_start.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "web/web_backend.hpp"

namespace {

// how: "won", "lost", "quit", "interrupted" (Ctrl-C) or "not started".
EM_JS(void, web_game_ended, (int status, const char* how, const char* message), {
    Module['gameEnded'](status, UTF8ToString(how), UTF8ToString(message));
});

// Said before the game starts: a warning about the record being replayed.
EM_JS(void, web_note, (const char* message), {
    Module['note'](UTF8ToString(message));
});

// The page's real-time clock in milliseconds, to the fraction that the browser gives
// (a tenth of a millisecond or finer).
EM_JS(double, page_clock_ms, (), {
    return performance.timeOrigin + performance.now();
});

// The seed of a game without --seed, as in the terminal: the real-time clock's
// nanoseconds. The C library's clock counts whole milliseconds in a browser, which
// made every seed end in six zeros.
std::uint64_t page_clock_seed() {
    const double ms = page_clock_ms();
    const double whole = std::floor(ms);
    return static_cast<std::uint64_t>(whole) * 1000000ULL +
           static_cast<std::uint64_t>(std::llround((ms - whole) * 1e6));
}

// A long record's replay gives the page a turn every 30 ms or so, and says how far it
// is (Module.replayProgress, when the page has one), so that the tab stays answerable.
EM_ASYNC_JS(void, web_replay_turn, (double played, double total), {
    if (Module['replayProgress']) Module['replayProgress'](played, total);
    await new Promise((resolve) => setTimeout(resolve, 0));
});

void replay_turn(std::size_t played, std::size_t total) {
    static double last = 0;
    const double now = emscripten_get_now();
    if (played == 0 || now - last < 30) {
        if (played == 0) last = now;
        return;
    }
    web_replay_turn(static_cast<double>(played), static_cast<double>(total));
    last = emscripten_get_now();
}

int report(int status, const char* how, const std::string& message) {
    web_game_ended(status, how, message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Action::Help: return report(0, "not started", help_text());
        case CommandLine::Action::Version: return report(0, "not started", version_text());
        case CommandLine::Action::UsageError:
            return report(kUsageStatus, "not started", "zolm: " + command.error + "\n");
        case CommandLine::Action::History: {
            std::ostringstream err;
            const auto text = history_report(*command.history_path, command.csv, err);
            return report(text ? 0 : kUsageStatus, "not started", err.str() + text.value_or(""));
        }
        case CommandLine::Action::Play: break;
    }

    std::ostringstream out, err;
    auto prepared = prepare_game(command, "debug", page_clock_seed(), out, err);
    if (const int* status = std::get_if<int>(&prepared))
        return report(*status, "not started", out.str() + err.str());
    GameStart& start = std::get<GameStart>(prepared);
    if (!err.str().empty()) web_note(err.str().c_str());
    err.str("");
    // What a replay shows before the keyboard's turn no one sees: the page paints the
    // screen the game goes on from.
    start.replay_shown = false;
    start.replay_turn = replay_turn;

    ProgramEnd end;
    {
        WebBackend page(status_panel_said);
        end = play_prepared(page, start);
        page.finish();
    }
    if (start.record && !start.record->error().empty())
        err << "zolm: " << start.record->error() << " (the record stops there)\n";
    const char* how = end.status == 255 ? "interrupted"
                      : game_won()       ? "won"
                      : game_lost()      ? "lost"
                                         : "quit";
    return report(end.status, how, err.str());
}
