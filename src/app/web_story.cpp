// A game's story in a web page: a module instance that plays no game of its own opens a
// record, says its days' figures and shows the screen at any key of it (the game resumed
// at a checkpoint and played to it without drawing, as --watch does). The page's side is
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
#include "game/game_state.hpp"
#include "web/row_changes.hpp"

namespace {

using namespace zolm;

std::string input;            // the record's bytes, as the page put them here
std::string input_name;       // and the name its messages give it
std::optional<Record> story;  // the record opened
std::optional<IndexedRecord> indexed;  // its game played through once: days and checkpoints
std::string output;           // what the last call has to say
Screen shown{};               // what the page's screen shows

// A screen no game draws: the next screen painted differs from it in every row.
Screen unlike_any() {
    Screen screen;
    screen.cells.fill(Cell{'\0', 255});
    return screen;
}

EM_JS(void, story_paint, (const char* rows, int count, int cursor_column, int cursor_row), {
    Module.paintChanges(HEAPU8.subarray(rows, rows + count), cursor_column, cursor_row);
});

// A JSON string of a message: it quotes a record's own bytes.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte > 126) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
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

// Opens the record in the input, named `name` in its messages. 1: the output is its
// JSON ({seed, debug, warning, history}); 0: the output says what is wrong.
EMSCRIPTEN_KEEPALIVE int zolm_story_open(const char* name) {
    RecordRead read = parse_record(input, name);
    input.clear();
    input.shrink_to_fit();
    indexed.reset();
    if (!read.error.empty()) {
        story.reset();
        output = "zolm: " + read.error;
        return 0;
    }
    story = std::move(read.record);
    indexed.emplace(*story);
    shown = unlike_any();
    // The seed as a string: a JavaScript number does not hold every 64-bit one.
    output = "{\"seed\":\"" + std::to_string(story->seed) +
             "\",\"debug\":" + std::to_string(story->debug_value) +
             ",\"warning\":" + json_string(read.warning.empty() ? "" : "zolm: " + read.warning) +
             ",\"history\":" + history_json(indexed->history()) + "}";
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* zolm_story_output() { return output.c_str(); }

// The codes of the record's key `n` (from 0): its first code, then its second times 256,
// then how many it has times 65536; 0 past the end.
EMSCRIPTEN_KEEPALIVE int zolm_story_key(int n) {
    if (!story || n < 0 || static_cast<std::size_t>(n) >= story->keys.size()) return 0;
    const KeyEvent& key = story->keys[static_cast<std::size_t>(n)];
    return key.codes[0] | key.codes[1] << 8 | key.count << 16;
}

// The screen after `keys` keys of the record painted on the page: the rows that differ
// from what it shows, or every row when `whole` (the first seek after opening paints
// every row too).
// Returns the keys played, and the output says how the game had ended by then: "won",
// "lost", "quit" or "" (not yet).
EMSCRIPTEN_KEEPALIVE int zolm_story_seek(int keys, int whole) {
    if (!indexed) return 0;
    const Seek at = indexed->seek(keys > 0 ? static_cast<std::size_t>(keys) : 0);
    if (whole) shown = unlike_any();
    const std::string rows = row_changes(at.screen, shown);
    story_paint(rows.data(), static_cast<int>(rows.size()), at.screen.cursor_column,
                at.screen.cursor_row);
    output = !at.ended            ? ""
             : at.ended->status   ? "interrupted"
             : game_won()         ? "won"
             : game_lost()        ? "lost"
                                  : "quit";
    return static_cast<int>(at.keys);
}

// The record of the game's first `keys` keys, as --record writes it.
EMSCRIPTEN_KEEPALIVE const char* zolm_story_record(int keys) {
    output.clear();
    if (!story) return output.c_str();
    output = record_header(story->seed, story->debug_value);
    for (std::size_t i = 0; i < story->keys.size() && i < static_cast<std::size_t>(keys); ++i)
        output += record_key_line(story->keys[i]);
    return output.c_str();
}

}  // extern "C"
