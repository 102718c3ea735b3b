/*
 * Builds the escape sequence that sets the terminal's title from any text, letting through only
 * what can be shown. Plain ASCII is judged on the spot; any other byte goes to the UTF-8 check,
 * which gives the length to copy whole, or 0 for a byte to replace.
 */
#include "ansi/terminal_title.hpp"

#include <cstddef>
#include <cstdint>

namespace zolm {

namespace {

constexpr std::size_t kLongest = 200;  // bytes of text

}  // namespace

std::size_t printable_sequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code >= 0xA0 ? length : 0;  // U+0080 to U+009F are the C1 controls
}

std::string title_bytes(std::string_view text) {
    std::string out = "\x1b]2;";
    std::size_t i = 0;
    // The 4 is the opening sequence. The size is tested before a character is added, so a
    // character is not split and the text may run to 203 bytes.
    while (i < text.size() && out.size() < 4 + kLongest) {
        const auto ch = static_cast<std::uint8_t>(text[i]);
        if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
            ++i;
        } else if (const std::size_t length = printable_sequence(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out + "\x07";
}

}  // namespace zolm
