// A game's story in a web page: a module instance that plays no game of its own opens a
// record, says its days' figures and shows the screen at any key of it (the game resumed
// at a checkpoint and played to it without drawing, as --watch does). Opening plays the
// game through once, in slices with a turn for the page between them. Each call answers
// in the page's one wire form (web/page_json.hpp); the page's side is
// src/web/story_glue.js.
#include <cstddef>
#include <optional>
#include <string>

#include <emscripten.h>

#include "app/checkpoints.hpp"
#include "app/game_history.hpp"
#include "app/history_text.hpp"
#include "app/record_file.hpp"
#include "app/seek.hpp"
#include "console/screen.hpp"
#include "web/page_json.hpp"
#include "web/page_turn.hpp"
#include "web/row_changes.hpp"
#include "web/tell_page.hpp"

namespace {

using namespace zolm;

std::string input;            // the record's bytes, as the page put them here
std::string input_name;       // and the name its messages give it
std::optional<Record> story;  // the record opened
std::optional<IndexedRecord> indexed;  // its game played through once: days and checkpoints
std::string output;           // what the last call answers, as JSON
Screen shown{};               // what the page's screen shows

// A screen no game draws: the next screen painted differs from it in every row.
Screen unlike_any() {
    Screen screen;
    screen.cells.fill(Cell{'\0', 255});
    return screen;
}

const char* answer(const Json& json) {
    output = json.str();
    return output.c_str();
}

}  // namespace

extern "C" {

// Room for a record of `size` bytes, for the page to write into before zolm_story_open.
EMSCRIPTEN_KEEPALIVE char* zolm_story_input(int size) {
    input.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    return input.data();
}

// Room for the record's name, ended by a zero byte.
EMSCRIPTEN_KEEPALIVE char* zolm_story_input_name(int size) {
    input_name.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    return input_name.data();
}

// Opens the record in the input, named `name` in its messages: {"story": {seed (a
// string: a JavaScript number does not hold every 64-bit one), debug, warning, history
// (the days' figures)}}, or {"error": what is wrong}.
EMSCRIPTEN_KEEPALIVE const char* zolm_story_open(const char* name) {
    page_task_began();
    RecordRead read = parse_record(input, name, page_turn);
    input.clear();
    input.shrink_to_fit();
    indexed.reset();
    Json json;
    json.open_object();
    if (!read.error.empty()) {
        story.reset();
        return answer(json.key("error").text("zolm: " + read.error).close_object());
    }
    story = std::move(read.record);
    indexed.emplace(*story, 0, page_turn);
    shown = unlike_any();
    json.key("story").open_object()
        .key("seed").text(std::to_string(story->seed))
        .key("debug").number(story->debug_value)
        .key("warning").text(read.warning.empty() ? "" : "zolm: " + read.warning)
        .key("history").raw(history_json(indexed->history()))
        .close_object();
    return answer(json.close_object());
}

// The codes of the record's key `n` (from 0), as a list; empty past the end.
EMSCRIPTEN_KEEPALIVE const char* zolm_story_key(int n) {
    Json json;
    json.open_array();
    if (story && n >= 0 && static_cast<std::size_t>(n) < story->keys.size()) {
        const KeyEvent& key = story->keys[static_cast<std::size_t>(n)];
        for (int i = 0; i < key.count; ++i) json.number(key.codes[static_cast<std::size_t>(i)]);
    }
    return answer(json.close_array());
}

// The screen after `keys` keys of the record painted on the page (a paint message): the
// rows that differ from what it shows, or every row when `whole` (the first seek after
// opening paints every row too). Answers {keys (played), outcome ("won", "lost", "quit",
// or "unfinished" while the game goes on)}.
EMSCRIPTEN_KEEPALIVE const char* zolm_story_seek(int keys, int whole) {
    Json json;
    json.open_object();
    if (!indexed) return answer(json.key("keys").number(0).key("outcome").text("unfinished").close_object());
    const Seek at = indexed->seek(keys > 0 ? static_cast<std::size_t>(keys) : 0);
    if (whole) shown = unlike_any();
    Json paint = page_message("paint");
    write_row_changes(paint, at.screen, shown);
    tell_page(paint);
    const Outcome outcome = at.ended ? outcome_of(*at.ended) : Outcome::Unfinished;
    json.key("keys").number(static_cast<long long>(at.keys)).key("outcome").text(outcome_name(outcome));
    return answer(json.close_object());
}

// The record of the game's first `keys` keys, as --record writes it: a JSON string.
EMSCRIPTEN_KEEPALIVE const char* zolm_story_record(int keys) {
    std::string record;
    if (story) {
        record = record_header(story->seed, story->debug_value);
        for (std::size_t i = 0; i < story->keys.size() && i < static_cast<std::size_t>(keys); ++i)
            record += record_key_line(story->keys[i]);
    }
    Json json;
    return answer(json.chars(record));
}

}  // extern "C"
