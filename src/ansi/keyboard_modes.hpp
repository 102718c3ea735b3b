#pragma once
// Asking the terminal to report modified keys, so that Ctrl+Enter comes as a key of
// its own (a terminal that is not asked sends nothing or a plain CR for it):
// xterm's modifyOtherKeys at level 1, which leaves Ctrl-C, Ctrl-Z, Ctrl+J and the
// plain keys as they are (level 2 would report them too), and the keyboard
// protocol's "disambiguate" flag, pushed on its stack of modes. A terminal that
// knows neither ignores both. The key decoder reads both kinds of report.
#include <string_view>

namespace zolm {

inline constexpr std::string_view kModifiedKeysOn = "\x1b[>4;1m\x1b[>1u";
// Pops what was pushed, and puts modifyOtherKeys back to the terminal's own setting.
inline constexpr std::string_view kModifiedKeysOff = "\x1b[<u\x1b[>4m";

}  // namespace zolm
