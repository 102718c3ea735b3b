#include "windows/console_keys.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace zolm {

namespace {

using namespace console_key;

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kEsc = "\x1b";

// The final byte of "CSI X" for the cursor keys, 0 for other keys.
char cursor_final(std::uint16_t key) {
    switch (key) {
        case kUp: return 'A';
        case kDown: return 'B';
        case kRight: return 'C';
        case kLeft: return 'D';
        case kHome: return 'H';
        case kEnd: return 'F';
        default: return 0;
    }
}

// The number of "CSI n ~", 0 for other keys.
int tilde_number(std::uint16_t key) {
    constexpr int kFunctions[] = {15, 17, 18, 19, 20, 21, 23, 24};  // F5-F12
    switch (key) {
        case kInsert: return 2;
        case kDelete: return 3;
        case kPrior: return 5;
        case kNext: return 6;
        default: break;
    }
    if (key >= kF1 + 4 && key <= kF12) return kFunctions[key - kF1 - 4];
    return 0;
}

std::string utf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The UTF-8 of a typed UTF-16 unit; the first half of a pair waits for the second.
std::string typed(char16_t unit, char16_t& high_surrogate) {
    const char16_t high = high_surrogate;
    high_surrogate = 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        high_surrogate = unit;
        return {};
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high == 0) return {};  // half a pair is no character
        return utf8(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
    }
    return utf8(unit);
}

// The control byte a terminal sends for Ctrl with a key: letters by their place on the
// keyboard (so on any layout), the rest by what the key types.
std::optional<char> control_byte(std::uint16_t key, char16_t character) {
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key & 0x1F);
    if (character == 0 && ((key >= '0' && key <= '9') || key == kSpace))
        character = static_cast<char16_t>(key);
    if (character == 0) return std::nullopt;  // Ctrl with a key that types nothing
    if (character < 0x20 || character == 0x7F) return static_cast<char>(character);
    switch (character) {
        case ' ': case '@': case '2': return '\0';
        case '[': case '3': return '\x1b';
        case '\\': case '4': return '\x1c';
        case ']': case '5': return '\x1d';
        case '^': case '6': return '\x1e';
        case '_': case '-': case '7': case '/': return '\x1f';
        case '?': case '8': return '\x7f';
        default: return std::nullopt;
    }
}

// The bytes of one press of the key.
std::string press(const ConsoleInput& input, char16_t& high_surrogate) {
    const std::uint32_t held = input.control_keys;
    // Windows reports AltGr as Right Alt with Left Ctrl: the character it types is text.
    const bool alt_graph = (held & kRightAlt) != 0 && (held & kLeftCtrl) != 0;
    const bool ctrl = (held & (kLeftCtrl | kRightCtrl)) != 0 && !alt_graph;
    const bool alt = (held & (kLeftAlt | kRightAlt)) != 0 && !alt_graph;
    const bool shift = (held & kShift) != 0;
    const std::uint16_t key = input.virtual_key;

    if (const char final_byte = cursor_final(key)) return std::string(kCsi) + final_byte;
    if (key >= kF1 && key < kF1 + 4) return "\x1bO" + std::string(1, static_cast<char>('P' + key - kF1));
    if (const int number = tilde_number(key)) return std::string(kCsi) + std::to_string(number) + "~";
    const std::string prefix = alt ? std::string(kEsc) : std::string();
    switch (key) {
        case kReturn: return ctrl && !alt && !shift ? "\x1b[13;5u" : prefix + "\r";
        case kEscape: return prefix + std::string(kEsc);
        case kBack: return prefix + (ctrl ? "\b" : "\x7f");
        case kTab: return shift ? "\x1b[Z" : prefix + "\t";
        case kClear: return "\x1b[E";  // the keypad's 5 without Num Lock
        case kCancel: return "\x03";   // Ctrl+Break ends the game, as Ctrl-C does
        case kPause: return ctrl ? "\x03" : "";
        default: break;
    }
    if (ctrl) {
        const std::optional<char> byte = control_byte(key, input.character);
        return byte ? prefix + *byte : std::string();
    }
    if (input.character == 0) return {};  // a modifier alone, a dead key
    const std::string text = typed(input.character, high_surrogate);
    return text.empty() ? text : prefix + text;
}

}  // namespace

std::string console_key_bytes(const ConsoleInput& input, char16_t& high_surrogate) {
    if (input.type != ConsoleInput::Type::Key) return {};
    if (!input.key_down) {
        // A character typed on the keypad with Alt held comes as Alt is let go.
        if (input.virtual_key == kMenu && input.character != 0)
            return typed(input.character, high_surrogate);
        return {};
    }
    const std::string one = press(input, high_surrogate);
    std::string bytes;
    for (int i = 0; i < std::max<int>(input.repeat_count, 1); ++i) bytes += one;
    return bytes;
}

std::vector<KeyEvent> ConsoleKeys::keys(const ConsoleInput& input) {
    std::vector<KeyEvent> keys = decoder_.feed(console_key_bytes(input, high_surrogate_));
    // A record is one whole key: an Esc alone is the Esc key at once.
    for (const KeyEvent& key : decoder_.expire()) keys.push_back(key);
    return keys;
}

}  // namespace zolm
