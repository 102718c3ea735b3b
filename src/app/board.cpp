/*
 * Turns a board's text into entries, and the games read for them into a ranking. The caller works
 * between the two steps: it reads each entry's record and hands both back as a BoardGame. Each
 * game is then refused with a reason or replayed into a row, and the rows are split by the board's
 * seed before each list is ranked by itself.
 */
#include "app/board.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "app/game_link.hpp"

namespace zolm {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// What orders two games: won before the rest, then fewer days or a higher rating,
// then fewer keys. Equal keys are equal games.
auto standing(const BoardRow& row) {
    const bool won = row.outcome == Outcome::Won;
    // Tuples compare from the left and false comes before true, so wins lead. The rating is
    // negated to put the higher first: 80% gives -80, which sorts before -60.
    return std::make_tuple(!won, won ? static_cast<double>(row.day) : -row.end.rating, row.keys);
}

}  // namespace

void rank_rows(std::vector<BoardRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) {
        return standing(a) < standing(b);
    });
    // Equal rows take the rank of the row above and the next different one takes its position, so
    // the ranks run 1, 2, 2, 4. This works only on sorted rows.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = i > 0 && standing(rows[i]) == standing(rows[i - 1]) ? rows[i - 1].rank : i + 1;
}

namespace {

// Of the seeds most games play, the one that comes first on the board.
std::optional<std::uint64_t> common_seed(const std::vector<BoardRow>& rows) {
    std::map<std::uint64_t, std::size_t> counts;
    for (const BoardRow& row : rows) ++counts[row.seed];
    std::optional<std::uint64_t> best;
    // Walks the rows, not the map, and replaces the best only on a strictly higher count, so a tie
    // goes to the seed met first in the board's order.
    for (const BoardRow& row : rows)
        if (!best || counts[row.seed] > counts[*best]) best = row.seed;
    return best;
}

}  // namespace

std::vector<BoardEntry> parse_board(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    std::vector<BoardEntry> entries;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        // For a last line without a newline this is one past the text's size, which ends the loop.
        start = end + 1;
        // Counted before blank lines and comments are skipped, so the number is the line's place
        // in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // A line with a name alone gives the line's size here, hence an empty source. The entry is
        // still kept, so that rank_board can refuse it by name.
        const std::size_t gap = std::min(line.find_first_of(kBlanks), line.size());
        std::string_view source = trimmed(line.substr(gap));
        // A link has no blanks: what follows it is the entry's own talk, which counts
        // for nothing. A file's name may have blanks.
        if (is_link(source)) source = source.substr(0, source.find_first_of(kBlanks));
        entries.push_back({number, std::string(line.substr(0, gap)), std::string(source)});
    }
    return entries;
}

BoardRanking rank_board(const std::vector<BoardGame>& games) {
    BoardRanking board;
    std::vector<BoardRow> rows;
    for (const BoardGame& game : games) {
        // Tested before the read's own error, so an entry without a source gets this reason
        // whatever its read holds.
        if (game.entry.source.empty()) {
            board.refused.push_back({game.entry, "no link or record file after the name"});
            continue;
        }
        if (!game.read.error.empty()) {
            board.refused.push_back({game.entry, game.read.error});
            continue;
        }
        const GameHistory history = history_of(game.read.record);
        if (!history.last) {
            board.refused.push_back({game.entry, "its game ends before the first day"});
            continue;
        }
        rows.push_back({0, game.entry, game.read.record.seed, history.outcome,
                        history.days.size(), *history.last, history.keys});
    }
    board.seed = common_seed(rows);
    for (BoardRow& row : rows) (row.seed == board.seed ? board.ranked : board.apart).push_back(row);
    rank_rows(board.ranked);
    rank_rows(board.apart);
    return board;
}

}  // namespace zolm
