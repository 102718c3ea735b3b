#pragma once
// Outside text as a message quotes it: a file name, an argument, a line of a record.
// No byte of it can reach the terminal as a control (retitle it, clear it, move the
// cursor): control codes are spelled out, and so is a backslash, so that a message
// never shows two different texts alike. A text longer than `longest` characters is
// cut, with "...".
#include <cstddef>
#include <string>
#include <string_view>

namespace zolm {

// A name or an argument: printable UTF-8 kept as it is, so a name keeps its letters;
// control codes (C1 controls included) and bytes that are no UTF-8 as "\xNN".
std::string shown_name(std::string_view text, std::size_t longest = 40);

// A line of a record, whose text is ASCII: every other byte as "\xNN".
std::string shown_ascii(std::string_view text, std::size_t longest = 40);

}  // namespace zolm
