/*
 * Both public functions make one pass through shown(), which copies what may be printed and hands
 * every other byte to spell_byte.
 */
#include "app/shown_text.hpp"

#include <cstddef>

#include "ansi/terminal_title.hpp"

namespace zolm {

namespace {

enum class Letters { Ascii, Utf8 };

// The two hex digits are the byte's high and low halves: 0x1b gives 1 and 11, so it is spelled
// "\x1b".
void spell_byte(unsigned char ch, std::string& out) {
    static const char kHex[] = "0123456789abcdef";
    if (ch == '\r') out += "\\r";
    else if (ch == '\t') out += "\\t";
    else if (ch == '\\') out += "\\\\";
    else out += {'\\', 'x', kHex[ch >> 4], kHex[ch & 15]};
}

std::string shown(std::string_view text, Letters letters, std::size_t longest) {
    std::string result;
    std::size_t i = 0;
    // An escape or a whole UTF-8 sequence counts as one toward the limit, so the result can hold
    // more bytes than `longest`.
    for (std::size_t shown_count = 0; i < text.size() && shown_count < longest; ++shown_count) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // Zero means nothing to copy whole, so the byte is spelled out; Ascii always takes that
        // way for bytes from 0x80.
        const std::size_t sequence =
            letters == Letters::Utf8 && ch >= 0x80 ? printable_sequence(text, i) : 0;
        if (ch >= 32 && ch < 127 && ch != '\\') {
            result += static_cast<char>(ch);
            ++i;
        } else if (sequence > 0) {
            result.append(text.substr(i, sequence));
            i += sequence;
        } else {
            spell_byte(ch, result);
            ++i;
        }
    }
    if (i < text.size()) result += "...";
    return result;
}

}  // namespace

std::string shown_name(std::string_view text, std::size_t longest) {
    return shown(text, Letters::Utf8, longest);
}

std::string shown_ascii(std::string_view text, std::size_t longest) {
    return shown(text, Letters::Ascii, longest);
}

}  // namespace zolm
