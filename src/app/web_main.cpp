// zolm in a web page. The page passes the options (--seed, --replay, --record), has put
// the "debug" file in the current folder of the in-memory file system, and is told at
// each wait the game's facts, and at the end, once, how the game went: the exit status,
// how it ended and what there is to say (web_glue.js lists the messages).
#include <cmath>
#include <cstdint>
#include <string>

#include <emscripten.h>

#include "app/command_line.hpp"
#include "app/game_history.hpp"
#include "app/game_start.hpp"
#include "app/history_text.hpp"
#include "app/web_games.hpp"
#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "web/page_turn.hpp"
#include "web/tell_page.hpp"
#include "web/web_backend.hpp"

namespace {

using namespace zolm;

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


// A warning said before the game starts: about the record being replayed.
void tell_note(const std::string& text) {
    Json message = page_message("note");
    message.key("message").text(text);
    tell_page(message);
}

// How a game went. outcome: "won", "lost", "quit", "interrupted" (Ctrl-C) or "not
// started"; `page`, for a game that ran: its last reading and its facts; `start`, for a
// race that ran: both games' last figures.
int tell_end(int status, const char* outcome, const std::string& text, WebBackend* page = nullptr,
             const GameStart* start = nullptr) {
    Json message = page_message("end");
    message.key("status").number(status).key("outcome").text(outcome).key("message").text(text);
    if (page) page->write_last(message);
    if (start && start->ghost && start->raced) write_race(message, *start->raced, *start->ghost);
    tell_page(message);
    return status;
}

// The status panel's figures as it writes them. Text, not numbers: the shortest text
// that reads back as a double costs up to eighteen tries, too many for every key.
void write_panel(Json& message, const DayFigures& figures) {
    message.open_object()
        .key("date").text(date_text(figures))
        .key("minutes").number(figures.minutes)
        .key("rating_text").text(rating_text(figures.rating))
        .key("fan_loyalty_text").text(loyalty_text(figures.fan_loyalty))
        .key("version_text").text(game_version_text(figures.version))
        .close_object();
}

// The game day of the date on the panel, 1 on the first morning (28 January 1996).
// Every night waits for a key with its new date, so each date is a morning, as the
// days of --history count them.
long long day_of_game(const GameState& g) {
    const auto days = [](long long year, long long month, long long day) {
        return (year * 12 + month - 1) * 30 + day - 1;
    };
    return days(g.date_year, g.date_month, g.date_day) - days(1996, 1, 28) + 1;
}

// What the page is told of the game at each wait: its seed (a string: a JavaScript
// number does not hold every 64-bit one), its "debug" number, the keys it has taken,
// whether the colour question is up, the game day and the figures of the status panel
// (both null before the first morning), and in a race the ghost's beside them.
GameFacts facts_of(const GameStart& start) {
    const std::size_t replayed = start.replay_keys.size();
    const std::uint64_t seed = start.seed;
    const std::int32_t debug = start.debug_value;
    const GameHistory* ghost = start.ghost ? &*start.ghost : nullptr;
    return {status_panel_place, [=](Json& message, std::size_t keys_taken) {
        const std::size_t keys = replayed + keys_taken;
        message.key("seed").text(std::to_string(seed)).key("debug").number(debug);
        message.key("keys").number(static_cast<long long>(keys));
        // No colour is chosen before the colour question has been answered.
        message.key("colourQuestion").boolean(console().text_color() == kDefaultColor);
        const long long day = game.date_year == 0 ? 0 : day_of_game(game);
        if (ghost) write_ghost(message, *ghost, day, figures_now(keys));
        if (day == 0) {
            message.key("day").null().key("figures").null();
            return;
        }
        message.key("day").number(day).key("figures");
        write_panel(message, figures_now(keys));
    }};
}

const char* how_it_ended(const ProgramEnd& end) {
    if (end.status == 255) return "interrupted";
    return outcome_name(outcome_of(end));
}

}  // namespace

int main(int argc, char** argv) {
    page_task_began();
    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::Action::Version: return tell_end(0, "not started", version_text());
        case CommandLine::Action::UsageError:
            return tell_end(kUsageStatus, "not started", "zolm: " + command.error + "\n");
        // The page has help of its own, shows a game's days itself (the story's figures)
        // and makes its links itself, with the browser's deflate: neither the options'
        // help nor the days' table is linked into its module.
        case CommandLine::Action::Help:
            return tell_end(kUsageStatus, "not started", "zolm: --help is for a terminal\n");
        case CommandLine::Action::History:
            return tell_end(kUsageStatus, "not started", "zolm: --history is for a terminal\n");
        case CommandLine::Action::Link:
            return tell_end(kUsageStatus, "not started", "zolm: --link is for a terminal\n");
        // As in the terminal, on the module's own files: the ranking told to the page.
        case CommandLine::Action::Board: {
            std::string err;
            const int status = rank_page_board(*command.board_path, err);
            return tell_end(status, "not started", err);
        }
        case CommandLine::Action::Play: break;
    }

    std::string out, err;
    auto prepared = prepare_game(command, "debug", page_clock_seed(), out, err, page_turn);
    if (const int* status = std::get_if<int>(&prepared))
        return tell_end(*status, "not started", out + err);
    GameStart& start = std::get<GameStart>(prepared);
    if (!err.empty()) tell_note(err);
    err.clear();
    // What a replay shows before the keyboard's turn no one sees: the page paints the
    // screen the game goes on from.
    start.replay_screens = ReplayingBackend::Screens::NoneShown;
    start.replay_turn = page_turn;

    WebBackend page(facts_of(start));
    const ProgramEnd end = play_prepared(page, start);
    const int status = start.record ? keep_record(*start.record, end.status, err) : end.status;
    return tell_end(status, how_it_ended(end), err, &page, &start);
}
