/*
 * Writes a ranking out twice over: as a table aligned by spaces and as CSV. Both take a game's
 * figures from the same row of cells, whose order ties together the header, the alignment and the
 * CSV's columns. Outside text goes through shown_name first; in the CSV it then passes the formula
 * guard and, last, the quoting.
 */
#include "app/board_text.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/history_text.hpp"
#include "app/shown_text.hpp"

namespace zolm {

namespace {

using Row = std::vector<std::string>;

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The order counts: aligned pads by these positions, board_table's header names them and board_csv
// picks them by index. A cell added or moved here must be followed in all three.
Row row_cells(const BoardRow& row) {
    return {std::to_string(row.rank),   shown_name(row.entry.name), std::to_string(row.seed),
            outcome_name(row.outcome),  std::to_string(row.day),    date_text(row.end),
            rating_text(row.end.rating) + "%", std::to_string(row.keys)};
}

// Characters, not bytes: a name keeps its letters.
std::size_t width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        // In UTF-8 the bytes after a character's first have 10 as their top bits. Skipping them
        // counts an "é" of two bytes as one.
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// The name, the outcome and the date from the left, the numbers from the right.
std::string aligned(const std::vector<Row>& rows) {
    // Needs at least one row, and none longer than the first, which sizes the columns. board_table
    // puts the header first, so both hold.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], width(row[c]));
    std::string text;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - width(row[c]), ' ');
            line += c == 0 ? "" : "  ";
            line += c == 1 || c == 3 || c == 5 ? row[c] + pad : pad + row[c];
        }
        // Drops the padding after the last cell. In a line of blanks only, the search gives npos,
        // and npos + 1 wraps to 0, which empties the line.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

std::string csv_field(const std::string& text) {
    // Only a field with a comma, a quote or a line break needs quoting. Within the quotes a quote
    // is doubled: a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

// Outside text as a cell no spreadsheet takes for a formula: one that begins as a
// formula does gets the usual leading apostrophe, which shows it as text.
std::string text_cell(const std::string& text) {
    // Looks at the first character only, so a minus further on, as in a-b, is left alone. It must
    // run before csv_field, whose opening quote would hide that character.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + text;
    return text;
}

std::string csv_line(const Row& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + csv_field(fields[i]);
    return line + "\n";
}

std::string entry_name(const BoardEntry& entry) {
    return shown_name(entry.name) + " (line " + std::to_string(entry.line) + ")";
}

}  // namespace

std::string board_table(const BoardRanking& board) {
    std::string text;
    // rank_board leaves the seed empty only when no game gave a row, so both lists are empty in
    // the other branch.
    if (board.seed)
        text = "Seed " + std::to_string(*board.seed) + ": " +
               plural(board.ranked.size(), "game", "games") + " ranked by replaying them, " +
               std::to_string(board.apart.size()) + " of another seed, " +
               std::to_string(board.refused.size()) + " refused.\n";
    else
        text = "No game on the board replays: " + std::to_string(board.refused.size()) +
               " refused.\n";
    const Row header = {"Rank", "Name", "Seed", "Ended", "Day", "Date", "Rating", "Keys"};
    // The loop goes by pointer, so that comparing addresses tells which of the two lists is at
    // hand.
    for (const auto* rows : {&board.ranked, &board.apart}) {
        if (rows->empty()) continue;
        if (rows == &board.apart) text += "Games of another seed, ranked apart:\n";
        std::vector<Row> table = {header};
        for (const BoardRow& row : *rows) table.push_back(row_cells(row));
        text += aligned(table);
    }
    if (!board.refused.empty()) text += "Refused:\n";
    for (const BoardRefusal& refusal : board.refused)
        text += "  " + entry_name(refusal.entry) + ": " + refusal.reason + "\n";
    return text;
}

// Each line has the header's eleven fields, with empty ones where a list has nothing to say: a
// ranked game has no reason, a refusal no figures.
std::string board_csv(const BoardRanking& board) {
    std::string text = csv_line(
        {"list", "rank", "name", "line", "seed", "outcome", "day", "date", "rating", "keys", "reason"});
    for (const auto* rows : {&board.ranked, &board.apart}) {
        const std::string list = rows == &board.ranked ? "ranked" : "another seed";
        for (const BoardRow& row : *rows) {
            // Cell 6 is passed over because it carries a percent sign; the rating is written again
            // without it, so that the column holds bare numbers. The line number is not among the
            // cells and comes from the entry.
            const Row cells = row_cells(row);
            text += csv_line({list, cells[0], text_cell(cells[1]), std::to_string(row.entry.line),
                              cells[2], cells[3], cells[4], cells[5], rating_text(row.end.rating),
                              cells[7], ""});
        }
    }
    for (const BoardRefusal& refusal : board.refused)
        text += csv_line({"refused", "", text_cell(shown_name(refusal.entry.name)),
                          std::to_string(refusal.entry.line), "", "", "", "", "", "",
                          text_cell(refusal.reason)});
    return text;
}

}  // namespace zolm
