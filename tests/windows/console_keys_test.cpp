// The console's key records as the game's keys: each row a record and the keys a
// terminal's bytes for the same key give, written as in the transcripts ("0,80" for an
// extended key, "end" for Ctrl-C).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/console_keys.hpp"

namespace zolm::test {
namespace {

using namespace console_key;

// Joins the keys with blanks. A key of two codes is written as "0," and its second code, any other
// as its first code alone, so a character of several bytes appears as several numbers and a record
// without keys as an empty string.
std::string described(const std::vector<KeyEvent>& keys) {
    std::string out;
    for (const KeyEvent& key : keys) {
        if (!out.empty()) out += " ";
        if (key.type == KeyEvent::Type::Interrupt) out += "end";
        else if (key.count == 2) out += "0," + std::to_string(key.codes[1]);
        else out += std::to_string(key.codes[0]);
    }
    return out;
}

// A key pressed once. The numbers after the type are whether it is down, the repeat count, the
// key's code, its character and the modifiers held. Repeats and releases are written out in full
// in the table.
ConsoleInput down(std::uint16_t key, char16_t character = 0, std::uint32_t held = 0) {
    return {ConsoleInput::Type::Key, true, 1, key, character, held};
}

TEST(ConsoleKeys, EachRecordGivesTheKeysOfATerminal) {
    struct Case {
        const char* what;
        ConsoleInput record;
        const char* keys;
    };
    // Neither the key nor the character decides alone. Ctrl+A gives 1 though its layout supplies
    // another letter, while right Alt with left Ctrl types the layout's '@', 64, and isn't taken
    // for Alt or Ctrl. F1 to F10 run from 59 to 68, but F11 jumps to 133. A release gives nothing,
    // except that of Alt when it carries a character: U+00E9 becomes its UTF-8 bytes 195 and 169.
    const Case cases[] = {
        {"x", down('X', u'x'), "120"},
        {"Shift+x", down('X', u'X', kShift), "88"},
        {"8", down('8', u'8'), "56"},
        {"Up", down(kUp, 0, kEnhanced), "0,72"},
        {"Down on the keypad, Num Lock off", down(kDown), "0,80"},
        {"Ctrl+Up", down(kUp, 0, kLeftCtrl | kEnhanced), "0,72"},
        {"Left", down(kLeft), "0,75"},
        {"Right", down(kRight), "0,77"},
        {"Home", down(kHome), "0,71"},
        {"End", down(kEnd), "0,79"},
        {"Page Up", down(kPrior), "0,73"},
        {"Page Down", down(kNext), "0,81"},
        {"Insert", down(kInsert), "0,82"},
        {"Delete", down(kDelete), "0,83"},
        {"F1", down(kF1), "0,59"},
        {"F5", down(kF1 + 4), "0,63"},
        {"F10", down(kF1 + 9), "0,68"},
        {"F11", down(kF1 + 10), "0,133"},
        {"F12", down(kF12), "0,134"},
        {"Enter", down(kReturn, u'\r'), "13"},
        {"Enter on the keypad", down(kReturn, u'\r', kEnhanced), "13"},
        {"Ctrl+Enter", down(kReturn, u'\n', kLeftCtrl), "10"},
        {"Ctrl+Enter, right Ctrl", down(kReturn, u'\n', kRightCtrl), "10"},
        {"Ctrl+J", down('J', u'\n', kLeftCtrl), "10"},
        {"Shift+Enter", down(kReturn, u'\r', kShift), "13"},
        {"Ctrl-C", down('C', 3, kLeftCtrl), "end"},
        {"Ctrl-C, right Ctrl", down('C', 3, kRightCtrl), "end"},
        {"Ctrl+Break", down(kCancel, 3, kLeftCtrl), "end"},
        {"Ctrl-Z", down('Z', 26, kLeftCtrl), "26"},
        {"Ctrl+A on a layout without Latin letters", down('A', u'\x444', kLeftCtrl), "1"},
        {"Ctrl+2", down('2', 0, kLeftCtrl), "0,3"},
        {"Ctrl+[", down(0xDB, 27, kLeftCtrl), "27"},
        {"Ctrl+comma: no key of a terminal", down(0xBC, 0, kLeftCtrl), ""},
        {"Esc", down(kEscape, 27), "27"},
        {"Backspace", down(kBack, 8), "127"},
        {"Ctrl+Backspace", down(kBack, 127, kLeftCtrl), "8"},
        {"Tab", down(kTab, 9), "9"},
        {"Shift+Tab", down(kTab, 9, kShift), "0,255"},
        {"keypad 5, Num Lock off", down(kClear), "0,255"},
        {"Alt+x", down('X', u'x', kLeftAlt), "0,255"},
        {"Alt+Enter", down(kReturn, u'\r', kLeftAlt), "27 13"},
        {"AltGr+q on a German layout", down('Q', u'@', kRightAlt | kLeftCtrl), "64"},
        {"Shift alone", down(0x10, 0, kShift), ""},
        {"e acute", down(0xDE, u'\xe9'), "195 169"},
        {"x held: three repeats", {ConsoleInput::Type::Key, true, 3, 'X', u'x', 0}, "120 120 120"},
        {"x let go", {ConsoleInput::Type::Key, false, 1, 'X', u'x', 0}, ""},
        {"Alt let go after 0233 on the keypad", {ConsoleInput::Type::Key, false, 1, kMenu, u'\xe9', 0},
         "195 169"},
        {"the window's size", {ConsoleInput::Type::WindowSize, false, 1, 0, 0, 0}, ""},
        {"focus", {ConsoleInput::Type::Other, false, 1, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        // A new translator for each row, since it keeps half a character between records and a row
        // must not depend on the one before.
        ConsoleKeys translate;
        EXPECT_EQ(described(translate.keys(c.record)), c.keys) << c.what;
    }
}

// A character beyond the first plane comes as two records, one half each.
TEST(ConsoleKeys, ASurrogatePairIsOneCharacter) {
    // One translator for all the steps here, as the first half has to be remembered from one call
    // to the next.
    ConsoleKeys translate;
    EXPECT_EQ(described(translate.keys(down(0, u'\xd83d'))), "");
    // The halves D83D and DE00 make U+1F600, whose four UTF-8 bytes are 240 159 152 128. Nothing
    // comes out until the second half is there.
    EXPECT_EQ(described(translate.keys(down(0, u'\xde00'))), "240 159 152 128");
    // The pair above has used up its first half, so this one finds no partner and is dropped.
    EXPECT_EQ(described(translate.keys(down(0, u'\xde00'))), "") << "a second half alone";
    EXPECT_EQ(described(translate.keys(down(0, u'\xd83d'))), "");
    // The waiting first half is given up without a trace when an ordinary character follows, and
    // the 'x' itself isn't lost.
    EXPECT_EQ(described(translate.keys(down('X', u'x'))), "120") << "a first half alone";
}

}  // namespace
}  // namespace zolm::test
