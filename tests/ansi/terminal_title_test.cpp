// The terminal's title: what could end or escape its sequence never reaches the
// terminal as itself, and a long title is cut.
#include <gtest/gtest.h>

#include "ansi/terminal_title.hpp"

namespace zolm::test {
namespace {

TEST(TerminalTitle, OnlyPrintableTextGoesIntoTheSequence) {
    struct Case {
        std::string text, title;
    };
    const Case cases[] = {
        {"zolm watching seven.rec: key 3 of 9, x1", "zolm watching seven.rec: key 3 of 9, x1"},
        {"", ""},
        {"a\x07" "b", "a?b"},            // BEL would end the title
        {"a\x1b\\b", "a?\\b"},           // so would ESC backslash
        {"a\x1b]0;evil\x07", "a?]0;evil?"},
        {"tab\tand\nline\r", "tab?and?line?"},
        {"del\x7f", "del?"},
        {"caf\xc3\xa9.rec", "caf\xc3\xa9.rec"},   // UTF-8 text stays
        {"\xe2\x82\xac \xf0\x9f\x8e\xb2", "\xe2\x82\xac \xf0\x9f\x8e\xb2"},
        {"st\xc2\x9c" "x", "st??x"},     // U+009C, the C1 string terminator
        {"raw\x9c" "x", "raw?x"},        // the same as a lone byte
        {"cut\xe2\x82", "cut??"},        // a sequence cut short
        {"over\xc0\xaf", "over??"},      // an overlong "/"
        {"sur\xed\xa0\x80", "sur???"},   // a UTF-16 surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(title_bytes(c.text), "\x1b]2;" + c.title + "\x07") << c.text;
    EXPECT_EQ(title_bytes(std::string(1000, 'a')), "\x1b]2;" + std::string(200, 'a') + "\x07");
}

}  // namespace
}  // namespace zolm::test
