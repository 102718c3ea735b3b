// For the browser tests, which have the reference games' screens but not their menus:
// a reference game played in-process, and for each of its waits the menu that waited
// for the player, as JSON: null, or {"markerColumn": c, "rows": [...], "entries": [...],
// "marked": n}: the marker's column, each entry's row and text, the entry under the
// marker (from 1; 0: none).
//   zolm_menu_waits TRANSCRIPT
#include <cstdio>
#include <string>
#include <vector>

#include "support/game_harness.hpp"
#include "support/transcript.hpp"

namespace {

std::string json_string(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    std::string out = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zolm;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zolm_menu_waits TRANSCRIPT\n");
        return 64;
    }
    const test::Transcript t = test::load_transcript(argv[1]);
    std::vector<KeyEvent> keys;
    for (const test::TranscriptKey& key : t.keys) keys.push_back(key.event);
    const test::GameRun run = test::play(t.seed, std::stoi(t.debug_bytes.value_or("0")), keys);
    std::string out = "[";
    for (std::size_t i = 0; i < run.menus.size(); ++i) {
        if (i > 0) out += ",\n";
        const auto& menu = run.menus[i];
        if (!menu) {
            out += "null";
            continue;
        }
        out += "{\"markerColumn\": " + std::to_string(menu->marker_column) + ", \"rows\": [";
        for (std::size_t e = 0; e < menu->rows.size(); ++e)
            out += (e > 0 ? ", " : "") + std::to_string(menu->rows[e]);
        out += "], \"entries\": [";
        for (std::size_t e = 0; e < menu->entries.size(); ++e)
            out += (e > 0 ? ", " : "") + json_string(menu->entries[e]);
        out += "], \"marked\": " + std::to_string(menu->marked) + "}";
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}
