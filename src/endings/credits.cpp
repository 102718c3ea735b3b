/*
 * Draws the closing pages from fixed text, line by line, changing the colour between pieces. The
 * banner is shared: one page shows it alone and waits for a key, the other adds thanks below it
 * first. The thanks are placed by absolute position, so they rely on the banner's height.
 */
#include "endings/endings.hpp"

#include "console/console.hpp"

namespace zolm {

namespace {

// The maker's initials, Z S W, each letter five pattern rows drawn twice.
constexpr const char* kLogo[5] = {
    "&&&&&&&&&&&      &&&&&&&&&&&     &&         &&",
    "      &&&&      &&               &&    &    &&",
    "   &&&&          &&&&&&&&&&       &&  &&&  &&",
    "&&&&                      &&       && &&& &&",
    "&&&&&&&&&&&     &&&&&&&&&&&         &&   &&",
};

// A count of zero or less writes nothing.
void write_blanks(int count) {
    for (int i = 0; i < count; ++i) write_char(' ');
}

}  // namespace

void draw_maker_banner() {
    clear_screen();
    set_text_color(2);
    for (const char* pattern : kLogo) {
        for (int twice = 0; twice < 2; ++twice) {
            write_blanks(10);
            write_text(pattern);
            end_line();
        }
    }
    for (int i = 0; i < 3; ++i) {
        write_text("");
        end_line();
    }
    write_blanks(10);
    set_text_color(14);
    write_text("Zarvotek Software Works, makers of small games since 1996");
    end_line();
    write_blanks(10);
    write_text("E-mail: zarvotek@zolm.example");
    end_line();
    set_text_color(3);
    end_line();
    write_blanks(10);
    write_text("Any comments, RFE's, would be appreciated.");
    end_line();
    write_blanks(10);
    write_text("Visit my home page: http://zarvotek.example/");
    end_line();
    write_blanks(10);
    write_text("All my programs released to public are there.");
    end_line();
    // These blanks leave the cursor in column 11 of row 20: ten logo rows, three empty ones, two
    // text lines, one empty and three more text lines come before.
    write_blanks(10);
    set_text_color(7);
}

void show_maker_banner() {
    draw_maker_banner();
    read_key();
}

void show_credits() {
    draw_maker_banner();
    set_text_color(2);
    // Rows 21 to 23 are fixed and begin just below the row where the banner stops, so lengthening
    // the banner means moving them too.
    goto_xy(11, 21);
    write_text("Special thanks to ");
    set_text_color(15);
    write_text("Olaf Brennvik ");
    set_text_color(2);
    write_text("aka ");
    set_text_color(4);
    write_text("Grue ");
    set_text_color(2);
    goto_xy(11, 22);
    write_text("and to my brother ");
    set_text_color(15);
    write_text("Tomas Zarvotek ");
    set_text_color(2);
    write_text("aka ");
    set_text_color(7);
    write_text("Kobold");
    set_text_color(2);
    goto_xy(11, 23);
    write_text("for valuable advices, testing, bug reports and RFE's.");
    end_line();
    read_key();
}

}  // namespace zolm
