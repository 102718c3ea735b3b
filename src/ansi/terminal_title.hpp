#pragma once
// The terminal's title (the window's or the tab's, never the screen): xterm's
// title stack keeps the terminal's own, which popping gives back. A terminal
// without the stack keeps ours after the pop.
#include <cstddef>
#include <string>
#include <string_view>

namespace zolm {

inline constexpr std::string_view kTitlePush = "\x1b[22;2t";
inline constexpr std::string_view kTitlePop = "\x1b[23;2t";

// The bytes that set the title to `text`. A byte that could end or escape the
// sequence, or is no printable text of UTF-8 (control codes, C1 controls, broken
// sequences), becomes '?'; a long text is cut.
std::string title_bytes(std::string_view text);

// The length of the UTF-8 sequence at `text[at]` when it is a printable character of
// U+00A0 and up, else 0 (a C1 control, a broken or an overlong sequence).
std::size_t printable_sequence(std::string_view text, std::size_t at);

}  // namespace zolm
