#include "app/web_games.hpp"

#include <string_view>
#include <variant>
#include <vector>

#include <emscripten.h>

#include "app/board.hpp"
#include "app/command_line.hpp"
#include "app/game_link.hpp"
#include "app/history_text.hpp"
#include "app/race.hpp"
#include "app/shown_text.hpp"
#include "system/files.hpp"
#include "web/page_turn.hpp"
#include "web/tell_page.hpp"

namespace zolm {

namespace {

// The page's inflater (Module.inflate: the browser's, fed a slice at a time and stopped
// past the limit). Answers the length made, -1 past `limit`, -2 for no deflate; what it
// made waits in the page until page_inflated takes it. The page's names are quoted:
// the closure compiler renames the glue's own.
EM_ASYNC_JS(int, page_inflate, (const char* packed, int size, int limit), {
    const made = await Module['inflate'](HEAPU8.slice(packed, packed + size), limit);
    Module.inflated = made['bytes'] || null;
    return Module.inflated ? Module.inflated.length : made['tooLarge'] ? -1 : -2;
});

EM_JS(void, page_inflated, (char* into), {
    HEAPU8.set(Module.inflated, into);
    Module.inflated = null;
});

Inflated inflate_in_page(std::string_view packed, std::size_t limit) {
    Inflated out;
    const int made = page_inflate(packed.data(), static_cast<int>(packed.size()), static_cast<int>(limit));
    if (made < 0) {
        out.result = made == -1 ? Inflated::Result::TooLarge : Inflated::Result::Damaged;
        return out;
    }
    out.bytes.resize(static_cast<std::size_t>(made));
    page_inflated(out.bytes.data());
    out.produced = out.bytes.size();
    return out;
}

// The record files chosen with a board are put beside it by their names alone: a page
// has no folders, so an entry's file is found by the last part of its path.
RecordRead given_record(const std::string& board_path, const std::string& source) {
    const std::size_t slash = source.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    const std::string path = in_folder(folder_of(board_path), name);
    if (name.empty() || !kind_at(path)) {
        RecordRead read;
        read.error = "its record file '" + shown_name(source) + "' was not opened with the board";
        return read;
    }
    return read_record_file(path);
}

RecordRead entry_record(const std::string& board_path, const BoardEntry& entry) {
    if (entry.source.empty()) return {};
    if (is_link(entry.source)) return record_of_link(entry.source, inflate_in_page).read;
    return given_record(board_path, entry.source);
}

Json& count(Json& json, std::size_t n) { return json.number(static_cast<long long>(n)); }

// An entry's name as the terminal's ranking shows it, and where its game is: the link,
// or the name of its file in the board's folder.
void write_entry(Json& json, const BoardEntry& entry) {
    json.key("line");
    count(json, entry.line).key("name").text(shown_name(entry.name));
    const bool link = is_link(entry.source);
    const std::size_t slash = entry.source.find_last_of("/\\");
    json.key("link");
    link ? json.text(entry.source) : json.null();
    json.key("file");
    link ? json.null() : json.text(slash == std::string::npos ? entry.source : entry.source.substr(slash + 1));
}

void write_rows(Json& json, const std::vector<BoardRow>& rows) {
    json.open_array();
    for (const BoardRow& row : rows) {
        json.open_object().key("rank");
        count(json, row.rank);
        write_entry(json, row.entry);
        json.key("seed").text(std::to_string(row.seed))
            .key("outcome").text(outcome_name(row.outcome))
            .key("day");
        count(json, row.day).key("date").text(date_text(row.end))
            .key("rating_text").text(rating_text(row.end.rating))
            .key("keys");
        count(json, row.keys).close_object();
    }
    json.close_array();
}

void tell_board(const BoardRanking& board) {
    Json message = page_message("board");
    message.key("seed");
    board.seed ? message.text(std::to_string(*board.seed)) : message.null();
    message.key("ranked");
    write_rows(message, board.ranked);
    message.key("apart");
    write_rows(message, board.apart);
    message.key("refused").open_array();
    for (const BoardRefusal& refusal : board.refused) {
        message.open_object();
        write_entry(message, refusal.entry);
        message.key("reason").text(refusal.reason).close_object();
    }
    message.close_array();
    tell_page(message);
}

void tell_progress(std::size_t done, std::size_t total) {
    Json message = page_message("progress");
    message.key("done");
    count(message, done).key("total");
    count(message, total);
    tell_page(message);
}

// A game's last figures, and the day it ended (0: before the first).
void write_column(Json& json, const GameHistory& game) {
    json.open_object().key("outcome").text(outcome_name(game.outcome)).key("day");
    count(json, game.last ? game.days.size() : 0).key("keys");
    count(json, game.keys);
    if (game.last) {
        const DayFigures& f = *game.last;
        json.key("date").text(date_text(f))
            .key("rating").text(rating_text(f.rating))
            .key("fan_loyalty").text(loyalty_text(f.fan_loyalty))
            .key("version").text(game_version_text(f.version));
    }
    json.close_object();
}

}  // namespace

int rank_page_board(const std::string& path, std::string& err) {
    const FileText file = read_game_file(path, "board");
    if (!file.error.empty()) {
        err += "zolm: " + file.error + '\n';
        return kUsageStatus;
    }
    const std::vector<BoardEntry> entries = parse_board(file.text);
    std::vector<BoardRow> rows;
    std::vector<BoardRefusal> refused;
    // One record at a time: a board of many large ones never holds them all.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tell_progress(i, entries.size());
        auto replayed = replay_entry({entries[i], entry_record(path, entries[i])}, page_turn);
        if (auto* row = std::get_if<BoardRow>(&replayed)) rows.push_back(std::move(*row));
        else refused.push_back(std::get<BoardRefusal>(std::move(replayed)));
    }
    tell_board(rank_replayed(std::move(rows), std::move(refused)));
    return 0;
}

void write_ghost(Json& message, const GameHistory& ghost, long long day, const DayFigures& ours) {
    message.key("ghost");
    if (day <= 0) {
        message.null();
        return;
    }
    const auto morning = static_cast<std::size_t>(day);
    if (morning > ghost.days.size()) {
        message.open_object().key("past");
        write_column(message, ghost);
        message.close_object();
        return;
    }
    const DayFigures& g = ghost.days[morning - 1];
    message.open_object().key("day").number(day)
        .key("rating").text(rating_text(g.rating))
        .key("fan_loyalty").text(loyalty_text(g.fan_loyalty))
        .key("version").text(game_version_text(g.version))
        .key("uploads").number(g.uploads)
        .key("difference").open_object()
        .key("rating").text(figure_difference(ours.rating, g.rating, 1))
        .key("fan_loyalty").text(figure_difference(ours.fan_loyalty, g.fan_loyalty, 2))
        .close_object().close_object();
}

void write_race(Json& message, const GameHistory& ours, const GameHistory& ghost) {
    message.key("race").open_object().key("you");
    write_column(message, ours);
    message.key("ghost");
    write_column(message, ghost);
    message.close_object();
}

}  // namespace zolm
