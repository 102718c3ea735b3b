/*
 * Opens a game with two screens and then fills in the first morning. The colour chosen on the
 * first is set before the rules page is written, and that page waits for a key before the bugs are
 * drawn.
 */
#include "days/new_game.hpp"

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/random.hpp"

namespace zolm {

namespace {

// Only the three lower-case letters end the loop; another key, 'G' included, clears the screen and
// asks again. The results are console colours: 2 green, 3 cyan, 7 gray.
int ask_text_color() {
    for (;;) {
        clear_screen();
        write_text("Textcolor? (G)reen, (C)yan, G(r)ay.");
        end_line();
        switch (read_key()) {
            case 'g': return 2;
            case 'c': return 3;
            case 'r': return 7;
            default: break;
        }
    }
}

void show_introduction() {
    clear_screen();
    const char* const lines[] = {
        "This game is not very serious. No taunt or offense to ZOLM author were meant.",
        "It's just simulator of ZOLM programmer's life.",
        "As \"confirm\" key use \"X\", as \"cancel\" - \"W\". To leave program use \"w\" while",
        "in main screen. Confirmation (y/n) is required.",
        "",
        "Game is not very hard to understand - fix bugs, close RFE's.",
        "Sometimes you need to update database and site, as it slows fall of rating.",
        "People have to know you're doing something, right?",
        "Not all RFE's (Requests For Enhancement) and bugs are true... Watch out.",
        "When you fix bugs and, especially add features, be aware - new bugs can occur.",
        "Watch out fan loyalty - higher it is, slower rating falls.",
    };
    for (const char* line : lines) {
        write_text(line);
        end_line();
    }
    goto_xy(40, 22);
    write_text("\"Zarvotek\" V 1.0");
    end_line();
    read_key();
}

}  // namespace

void new_game() {
    set_text_color(ask_text_color());
    show_introduction();

    // The bugs are drawn only now, after the introduction's key.
    const std::uint16_t minor_bugs = Random(30);
    // A statement of its own fixes the order of the two draws; as arguments of one call they could
    // run in either order.
    const std::uint16_t major_bugs = Random(15);
    set_starting_values(minor_bugs, major_bugs);
}

}  // namespace zolm
