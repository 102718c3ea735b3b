#pragma once
// The Windows console's input records as the keys the game gets everywhere else.
// A key record becomes the bytes an xterm-like terminal sends for that key (as the
// browser edition makes them from a page's key events), and those go through the
// same key decoder: arrows, function keys, Ctrl+letters, Alt and Ctrl+Enter come out
// exactly as from a terminal, Ctrl-C as the interrupt and Ctrl-Z as the key 26.
// Pure: the backend reads the records and hands them in.
#include <cstdint>
#include <string>
#include <vector>

#include "ansi/key_decoder.hpp"
#include "console/backend.hpp"

namespace zolm {

// The fields of one input record (INPUT_RECORD) that matter here.
struct ConsoleInput {
    enum class Type { Key, WindowSize, Other };
    Type type = Type::Other;
    bool key_down = false;
    std::uint16_t repeat_count = 1;
    std::uint16_t virtual_key = 0;   // VK_*
    char16_t character = 0;          // the UTF-16 unit the key typed, 0 for none
    std::uint32_t control_keys = 0;  // dwControlKeyState
};

// The Windows API's numbers for what ConsoleInput carries.
namespace console_key {
inline constexpr std::uint32_t kRightAlt = 0x01;
inline constexpr std::uint32_t kLeftAlt = 0x02;
inline constexpr std::uint32_t kRightCtrl = 0x04;
inline constexpr std::uint32_t kLeftCtrl = 0x08;
inline constexpr std::uint32_t kShift = 0x10;
inline constexpr std::uint32_t kEnhanced = 0x100;

inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kClear = 0x0C;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPrior = 0x21;
inline constexpr std::uint16_t kNext = 0x22;
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
}  // namespace console_key

// The bytes a terminal sends for the key of `input`; empty for a record that types
// nothing (a release, a modifier alone). A character outside the first plane comes in
// two records: `high_surrogate` keeps the first between them.
std::string console_key_bytes(const ConsoleInput& input, char16_t& high_surrogate);

class ConsoleKeys {
public:
    // The keys of one input record, in order; none for most records.
    std::vector<KeyEvent> keys(const ConsoleInput& input);

private:
    KeyDecoder decoder_;
    char16_t high_surrogate_ = 0;
};

}  // namespace zolm
