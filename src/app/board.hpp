#pragma once
// A board: a text file anyone can keep in a chat, a wiki or a gist, one game a line,
// a name and then a link or a record file ("alice #g=..."; what follows a link is
// ignored); lines that begin with '#' and blank lines say nothing. Its ranking comes from replaying each game: nothing an
// entry says of itself counts, so a board cannot be won by claiming. Pure: the caller
// reads each entry's record (a file, a link), so a page can rank the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_history.hpp"
#include "app/record_file.hpp"

namespace zolm {

struct BoardEntry {
    std::size_t line = 0;  // in the board, from 1
    std::string name;
    std::string source;  // the link or the record file's name as written; empty when none
};

// The board's entries in its order.
std::vector<BoardEntry> parse_board(std::string_view text);

// An entry and its record as read (an error in `read` refuses it).
struct BoardGame {
    BoardEntry entry;
    RecordRead read;
};

// An entry whose game replayed: every figure is the replay's.
struct BoardRow {
    std::size_t rank = 0;  // 1 for the best; equal games share a rank
    BoardEntry entry;
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::Unfinished;
    std::size_t day = 0;  // the game day it ended on, the first being 1
    DayFigures end;       // its figures there: the date, the rating
    std::size_t keys = 0; // the keys the game took
};

struct BoardRefusal {
    BoardEntry entry;
    std::string reason;
};

struct BoardRanking {
    std::optional<std::uint64_t> seed;  // the board's: the seed most of its games play
    std::vector<BoardRow> ranked;       // the games of that seed, best first
    std::vector<BoardRow> apart;        // those of other seeds, ranked among themselves
    std::vector<BoardRefusal> refused;  // in the board's order
};

// Every game replayed, then ranked by rank_rows. The board's seed is its most common
// one (of equals, the one its first game plays).
BoardRanking rank_board(const std::vector<BoardGame>& games);

// Won games first, by fewest days; then the rest by the rating at their end; ties by
// fewer keys, then in the board's order. Sorts `rows` and gives them their ranks.
void rank_rows(std::vector<BoardRow>& rows);

}  // namespace zolm
