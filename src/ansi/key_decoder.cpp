#include "ansi/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace zolm {

namespace {

constexpr std::uint8_t kEsc = 0x1b;
constexpr std::uint8_t kUnknownScan = 255;  // no screen acts on it

// Sequences ended by a letter. Which introducer may carry it: CSI ("ESC ["),
// SS3 ("ESC O") or both. Lower-case a-d are rxvt's shifted (CSI) and ctrl (SS3)
// arrows; the SS3-only rows are the keypad in application mode.
enum class Where { Both, Ss3Only };
struct LetterKey {
    char final_byte;
    Where where;
    KeyEvent key;
};
const std::array kLetterKeys = {
    LetterKey{'A', Where::Both, KeyEvent::extended(72)},
    LetterKey{'B', Where::Both, KeyEvent::extended(80)},
    LetterKey{'C', Where::Both, KeyEvent::extended(77)},
    LetterKey{'D', Where::Both, KeyEvent::extended(75)},
    LetterKey{'a', Where::Both, KeyEvent::extended(72)},
    LetterKey{'b', Where::Both, KeyEvent::extended(80)},
    LetterKey{'c', Where::Both, KeyEvent::extended(77)},
    LetterKey{'d', Where::Both, KeyEvent::extended(75)},
    LetterKey{'H', Where::Both, KeyEvent::extended(71)},
    LetterKey{'F', Where::Both, KeyEvent::extended(79)},
    LetterKey{'P', Where::Both, KeyEvent::extended(59)},
    LetterKey{'Q', Where::Both, KeyEvent::extended(60)},
    LetterKey{'R', Where::Both, KeyEvent::extended(61)},
    LetterKey{'S', Where::Both, KeyEvent::extended(62)},
    LetterKey{'M', Where::Ss3Only, KeyEvent::key(13)},
    LetterKey{'j', Where::Ss3Only, KeyEvent::key('*')},
    LetterKey{'k', Where::Ss3Only, KeyEvent::key('+')},
    LetterKey{'l', Where::Ss3Only, KeyEvent::key(',')},
    LetterKey{'m', Where::Ss3Only, KeyEvent::key('-')},
    LetterKey{'n', Where::Ss3Only, KeyEvent::key('.')},
    LetterKey{'o', Where::Ss3Only, KeyEvent::key('/')},
    LetterKey{'X', Where::Ss3Only, KeyEvent::key('=')},
    LetterKey{'p', Where::Ss3Only, KeyEvent::key('0')},
    LetterKey{'q', Where::Ss3Only, KeyEvent::key('1')},
    LetterKey{'r', Where::Ss3Only, KeyEvent::key('2')},
    LetterKey{'s', Where::Ss3Only, KeyEvent::key('3')},
    LetterKey{'t', Where::Ss3Only, KeyEvent::key('4')},
    LetterKey{'u', Where::Ss3Only, KeyEvent::key('5')},
    LetterKey{'v', Where::Ss3Only, KeyEvent::key('6')},
    LetterKey{'w', Where::Ss3Only, KeyEvent::key('7')},
    LetterKey{'x', Where::Ss3Only, KeyEvent::key('8')},
    LetterKey{'y', Where::Ss3Only, KeyEvent::key('9')},
};

// "CSI n ~" (and rxvt's "CSI n $" shifted, "CSI n ^" ctrl) by its number n.
struct NumberKey {
    int number;
    std::uint8_t scan;
};
constexpr std::array kNumberKeys = {
    NumberKey{1, 71},  NumberKey{7, 71},  NumberKey{4, 79},  NumberKey{8, 79},
    NumberKey{5, 73},  NumberKey{6, 81},  NumberKey{2, 82},  NumberKey{3, 83},
    NumberKey{11, 59}, NumberKey{12, 60}, NumberKey{13, 61}, NumberKey{14, 62},
    NumberKey{15, 63}, NumberKey{17, 64}, NumberKey{18, 65}, NumberKey{19, 66},
    NumberKey{20, 67}, NumberKey{21, 68}, NumberKey{23, 133}, NumberKey{24, 134},
};

// The numbers of "n;m;..." or nothing when a byte is not a digit or ";"
// (private markers such as "?" make a sequence no key of ours).
std::optional<std::vector<int>> numbers(const std::string& parameters) {
    std::vector<int> result;
    if (parameters.empty()) return result;
    result.push_back(0);
    for (char ch : parameters) {
        if (ch == ';') {
            result.push_back(0);
        } else if (ch >= '0' && ch <= '9') {
            result.back() = std::min(result.back() * 10 + (ch - '0'), 100000);
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// A letter key carries no parameters, a bare modifier ("ESC O 5 A") or "1;modifier".
bool modifier_only(const std::vector<int>& values) {
    return values.size() <= 1 || (values.size() == 2 && values[0] == 1);
}

// A byte as a key: Ctrl-C interrupts, Ctrl+@ is the extended key 3.
KeyEvent byte_key(std::uint8_t byte) {
    switch (byte) {
        case 3: return KeyEvent::interrupt();
        case 0: return KeyEvent::extended(3);
        default: return KeyEvent::key(byte);
    }
}

// The byte a legacy terminal sends for Ctrl with the key of `code`.
int control_byte(int code) {
    if (code >= 'a' && code <= 'z') return code - 'a' + 1;
    if (code >= '@' && code <= '_') return code & 0x1f;
    if (code == ' ' || code == '2') return 0;
    if (code >= '3' && code <= '7') return code - '3' + 27;
    if (code == '/') return 31;
    if (code == '8' || code == '?') return 127;
    return code;  // Tab, Esc, Backspace and the like are themselves
}

// The keypad's own numbers in the keyboard protocol: from 57399 the keys that
// type (0-9 . / * - + Enter = ,), then the ones that move (Left, Right, Up, Down,
// PgUp, PgDn, Home, End, Ins, Del). Each is the key a legacy terminal sends.
constexpr int kKeypadFirst = 57399;
constexpr std::string_view kKeypadText = "0123456789./*-+\r=,";
constexpr std::array<std::uint8_t, 10> kKeypadScans = {75, 77, 72, 80, 73, 81, 71, 79, 82, 83};

// A key reported with its modifiers: the code point of the key (CSI code ; mods u)
// or xterm's modifyOtherKeys (CSI 27 ; mods ; code ~). `mods` is 1 plus shift 1,
// alt 2, ctrl 4, super 8, hyper 16, meta 32, caps lock 64, num lock 128. It comes
// as what a legacy terminal sends: Ctrl-C as byte 3, Esc as 27, plain letters as
// themselves; Ctrl+Enter is the game's Ctrl+Enter, 10. Alt and the modifiers a
// legacy terminal has no byte for make no key of ours.
std::optional<KeyEvent> reported_key(int code, int mods) {
    const int held = std::max(mods - 1, 0) & ~(64 | 128);
    const bool shift = (held & 1) != 0;
    const bool ctrl = (held & 4) != 0;
    if ((held & ~(1 | 4)) != 0) return std::nullopt;
    const auto keypad = static_cast<std::size_t>(code - kKeypadFirst);
    if (code >= kKeypadFirst && keypad < kKeypadText.size()) {
        code = kKeypadText[keypad];
    } else if (code >= kKeypadFirst && keypad - kKeypadText.size() < kKeypadScans.size()) {
        return KeyEvent::extended(kKeypadScans[keypad - kKeypadText.size()]);
    }
    if (code < 1 || code > 127) return std::nullopt;
    if (ctrl && code == 13) return KeyEvent::key(10);
    if (ctrl) return byte_key(static_cast<std::uint8_t>(control_byte(code)));
    if (shift && code >= 'a' && code <= 'z') code += 'A' - 'a';
    if (code == kEsc) return KeyEvent::key(kEsc);
    return byte_key(static_cast<std::uint8_t>(code));
}

}  // namespace

void KeyDecoder::reset() {
    state_ = State::Ground;
    parameters_.clear();
    overlong_ = false;
}

std::vector<KeyEvent> KeyDecoder::feed(std::string_view bytes) {
    std::vector<KeyEvent> out;
    for (char ch : bytes) feed_byte(static_cast<std::uint8_t>(ch), out);
    return out;
}

std::vector<KeyEvent> KeyDecoder::expire() {
    std::vector<KeyEvent> out;
    if (state_ == State::Escape) {
        out.push_back(KeyEvent::key(kEsc));
        reset();
    } else if (pending()) {
        unknown(out);
    }
    return out;
}

void KeyDecoder::feed_byte(std::uint8_t byte, std::vector<KeyEvent>& out) {
    switch (state_) {
        case State::Ground: ground(byte, out); return;
        case State::Escape: escape(byte, out); return;
        default: sequence(byte, out); return;
    }
}

void KeyDecoder::ground(std::uint8_t byte, std::vector<KeyEvent>& out) {
    if (byte == kEsc) {
        state_ = State::Escape;
    } else {
        out.push_back(byte_key(byte));
    }
}

void KeyDecoder::escape(std::uint8_t byte, std::vector<KeyEvent>& out) {
    if (byte == '[') {
        state_ = State::Csi;
    } else if (byte == 'O') {
        state_ = State::Ss3;
    } else if (byte >= 0x20 && byte <= 0x2f) {
        state_ = State::EscapeIntermediate;
    } else if (byte >= 0x30 && byte <= 0x7e) {
        unknown(out);  // ESC and one character: Alt with a key
    } else {
        // ESC before a control byte (another ESC among them) stood alone.
        out.push_back(KeyEvent::key(kEsc));
        reset();
        ground(byte, out);
    }
}

void KeyDecoder::sequence(std::uint8_t byte, std::vector<KeyEvent>& out) {
    if (byte < 0x20 || byte >= 0x7f) {
        // A control byte cuts the sequence short; the byte is itself a key.
        unknown(out);
        ground(byte, out);
        return;
    }
    switch (state_) {
        case State::EscapeIntermediate:
            if (byte >= 0x30) unknown(out);  // its final byte
            return;
        case State::LinuxFunction:
            state_ = State::Ground;
            if (byte >= 'A' && byte <= 'E') {
                const auto scan = static_cast<std::uint8_t>(59 + byte - 'A');  // F1..F5
                out.push_back(KeyEvent::extended(scan));
            } else {
                unknown(out);
            }
            return;
        case State::Csi:
            if (byte == '[' && parameters_.empty() && !overlong_) {
                state_ = State::LinuxFunction;
                return;
            }
            if (byte == '$') break;  // rxvt ends its shifted keys with it
            [[fallthrough]];
        default:
            if (byte < 0x40) {
                if (parameters_.size() < kMaxParameters) {
                    parameters_.push_back(static_cast<char>(byte));
                } else {
                    overlong_ = true;
                }
                return;
            }
            break;
    }
    finish(byte, out);
}

void KeyDecoder::finish(std::uint8_t final_byte, std::vector<KeyEvent>& out) {
    const bool csi = state_ == State::Csi;
    const auto values = numbers(parameters_);
    if (overlong_ || !values) {
        unknown(out);
        return;
    }
    std::optional<KeyEvent> key;
    if (csi && (final_byte == '~' || final_byte == '$' || final_byte == '^')) {
        if (final_byte == '~' && values->size() == 1 && ((*values)[0] == 200 || (*values)[0] == 201)) {
            reset();  // bracketed paste marker: the pasted text comes as keys
            return;
        }
        if (final_byte == '~' && values->size() == 3 && (*values)[0] == 27) key = reported_key((*values)[2], (*values)[1]);
        if (values->size() == 1 || values->size() == 2) {  // the number, maybe a modifier
            for (const NumberKey& entry : kNumberKeys)
                if ((*values)[0] == entry.number) key = KeyEvent::extended(entry.scan);
        }
    } else if (csi && final_byte == 'u') {
        if (values->size() == 1 || values->size() == 2)
            key = reported_key((*values)[0], values->size() == 2 ? (*values)[1] : 1);
    } else if (modifier_only(*values)) {
        for (const LetterKey& entry : kLetterKeys)
            if (entry.final_byte == final_byte && (!csi || entry.where == Where::Both))
                key = entry.key;
    }
    if (!key) {
        unknown(out);
        return;
    }
    out.push_back(*key);
    reset();
}

void KeyDecoder::unknown(std::vector<KeyEvent>& out) {
    out.push_back(KeyEvent::extended(kUnknownScan));
    reset();
}

}  // namespace zolm
