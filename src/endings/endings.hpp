#pragma once
#include <string_view>

namespace zolm {

// A rating of 100 or more is victory, one of 0 or less the death of ZOLM: either
// ends the program. Otherwise returns.
void end_game_if_decided();

// Victory: the header, the summary, the credits; ends the program (status 0).
[[noreturn]] void victory_screen();
// "Sorry... ZOLM died." and a key; the caller runs quit_screen next.
void death_screen();
// The summary, the credits; ends the program (status 0).
[[noreturn]] void quit_screen();
// The eight lines of the whole game's summary; the last opens with `closing`.
void write_final_summary(std::string_view closing);

// The maker's logo and lines, the cursor left at (11, 20) in light gray.
void draw_maker_banner();
// The banner, then a key.
void show_maker_banner();
// The banner and the thanks, then a key.
void show_credits();

}  // namespace zolm
