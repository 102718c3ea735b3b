/*
 * Reads a reference game from a text file, one item per line, and compares real screens with the
 * expected ones. Each "wait" line starts a copy of the screen before it, and the "cursor", "text"
 * and "color" lines that follow change that copy, so the file need only give what changed. "final"
 * starts from a blank screen instead. A row is kept as two strings, one of characters and one of
 * colour signs, and compare_screen turns the real cells into the same form.
 */
#include "support/transcript.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zolm::test {

namespace {

// Two digits make one byte: "1b5b" gives 0x1b and 0x5b. A single digit left at the end is not
// read.
std::string unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// "0,72" gives the codes 0 and 72 with a count of 2; "end" stands for the interrupt.
KeyEvent parse_codes(const std::string& codes) {
    if (codes == "end") return KeyEvent::interrupt();
    KeyEvent event;
    std::stringstream in(codes);
    std::string code;
    while (std::getline(in, code, ',')) {
        if (event.count >= 2) throw std::runtime_error("more than two codes: " + codes);
        event.codes[static_cast<std::size_t>(event.count++)] =
            static_cast<std::uint8_t>(std::stoi(code));
    }
    return event;
}

// The part of `line` between the first and the last "|".
std::string bars(const std::string& line) {
    // The outermost bars count, so a '|' drawn on the screen stays in the text: "|a|b|" gives
    // "a|b". With a single bar, first and last are equal and the row is refused.
    const auto first = line.find('|');
    const auto last = line.rfind('|');
    if (first == std::string::npos || last <= first) throw std::runtime_error("bad row: " + line);
    return line.substr(first + 1, last - first - 1);
}

}  // namespace

Transcript load_transcript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    Transcript t;
    ExpectedScreen current;
    current.text.fill(std::string(kColumns, ' '));
    // '.' is the sign compare_screen gives a blank's colour, so a row that the file never mentions
    // is expected to be blank.
    current.color.fill(std::string(kColumns, '.'));
    ExpectedScreen* target = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "#") {
            t.title = line.substr(2);
        } else if (word == "seed") {
            words >> t.seed;
        } else if (word == "debug") {
            std::string value;
            words >> value;
            // "-" leaves no value, while "empty" gives a value of no bytes; the optional keeps the
            // two apart.
            if (value == "-") t.debug_bytes.reset();
            else if (value == "empty") t.debug_bytes = "";
            else t.debug_bytes = unhex(value);
        } else if (word == "key") {
            TranscriptKey key;
            std::string hex, codes;
            words >> key.name >> hex >> codes;
            key.bytes = unhex(hex);
            key.event = parse_codes(codes);
            t.keys.push_back(key);
        } else if (word == "wait") {
            // The finished screen is copied out before push_back, which may move the vector's
            // elements and leave target pointing at freed memory; target is then set to the new
            // last element.
            if (target != nullptr) current = *target;
            t.waits.push_back(current);
            target = &t.waits.back();
        } else if (word == "cursor") {
            // target is null until the first "wait" or "final", so one of them has to come before
            // this line and before any "text" or "color".
            words >> target->cursor_column >> target->cursor_row;
        } else if (word == "text" || word == "color") {
            int row = 0;
            words >> row;
            auto& rows = word == "text" ? target->text : target->color;
            // Rows count from 1 in the file; at() throws for one outside the screen.
            rows.at(static_cast<std::size_t>(row - 1)) = bars(line);
        } else if (word == "exit") {
            words >> t.exit_status;
        } else if (word == "final") {
            t.final_screen = ExpectedScreen{};
            t.final_screen.text.fill(std::string(kColumns, ' '));
            t.final_screen.color.fill(std::string(kColumns, '.'));
            target = &t.final_screen;
        }
    }
    return t;
}

std::string transcript_test_name(const std::string& file) {
    // "game-one.txt" becomes "game_one": GoogleTest takes only letters, digits and underscores in
    // such names.
    std::string name = file.substr(0, file.find('.'));
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

std::string compare_screen(const Screen& actual, const ExpectedScreen& expected,
                           bool check_cursor) {
    static const char kHex[] = "0123456789abcdef";
    std::ostringstream out;
    if (check_cursor && (actual.cursor_column != expected.cursor_column ||
                         actual.cursor_row != expected.cursor_row)) {
        out << "cursor at (" << actual.cursor_column << ", " << actual.cursor_row
            << "), expected (" << expected.cursor_column << ", " << expected.cursor_row << ")\n";
    }
    for (int row = 1; row <= kRows; ++row) {
        std::string text, color;
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = actual.at(column, row);
            text += cell.ch;
            // A blank gives '.' whatever its colour, a colour of 16 or more '-', and the others
            // one hex digit: 11 gives 'b'.
            color += cell.ch == ' ' ? '.' : cell.color >= 16 ? '-' : kHex[cell.color];
        }
        const std::string& want_text = expected.text[static_cast<std::size_t>(row - 1)];
        const std::string& want_color = expected.color[static_cast<std::size_t>(row - 1)];
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            // A '?' in either expected string skips both the character and the colour of that
            // column.
            if (want_text[i] == '?' || want_color[i] == '?') continue;
            same = text[i] == want_text[i] && color[i] == want_color[i];
        }
        if (!same) {
            out << "row " << row << ":\n  got   |" << text << "|\n  want  |" << want_text
                << "|\n  got   |" << color << "|\n  want  |" << want_color << "|\n";
        }
    }
    return out.str();
}

}  // namespace zolm::test
