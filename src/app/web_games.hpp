#pragma once
// Games with others in a web page: a board ranked from its replays, and a race's ghost
// beside the game, told to the page in its one wire form (web/page_json.hpp). Every
// replay gives the page a turn every few tens of milliseconds, and a link's game is
// unpacked by the page's own inflater (the browser's), so that neither holds the tab.
// Only for the game module's main: the turns and the inflater wait on the page.
#include <cstddef>
#include <string>

#include "app/game_history.hpp"
#include "web/page_json.hpp"

namespace zolm {

// Ranks the board in the file at `path` as --board does, its record files those given
// with it (each found by its name in the board's folder): a "progress" message as each
// entry is replayed, then the "board" message. Returns the exit status; `err` says why
// a board cannot be read.
int rank_page_board(const std::string& path, std::string& err);

// The race's member of a wait's message, "ghost": the ghost's figures of the morning of
// game day `day` beside ours (`ours`), or how it ended past its last day; null before
// the first morning (`day` 0).
void write_ghost(Json& message, const GameHistory& ghost, long long day, const DayFigures& ours);

// After a race, the "race" member of the end's message: both games' last figures.
void write_race(Json& message, const GameHistory& ours, const GameHistory& ghost);

}  // namespace zolm
