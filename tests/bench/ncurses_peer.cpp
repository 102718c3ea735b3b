#include "bench/ncurses_peer.hpp"

#include <curses.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>

namespace zolm::bench {

namespace {

// Written after each refresh on the same descriptor, so it arrives after
// everything ncurses wrote; ncurses itself never writes it.
constexpr char kMarker = '\0';

// Our colour numbers are the text palette; the xterm entry has eight colours,
// so 8-15 are the same colour in bold, as ncurses programs draw them.
chtype attributes(const Cell& cell) {
    static constexpr std::array<short, 8> kCurses = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                     COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                     COLOR_YELLOW, COLOR_WHITE};
    // A blank looks the same in every colour: give ncurses no colour to change.
    if (cell.ch == ' ' || cell.color >= 16) return A_NORMAL;
    const chtype pair = COLOR_PAIR(kCurses[cell.color % 8] + 1);
    return cell.color >= 8 ? pair | A_BOLD : pair;
}

}  // namespace

::screen* start_ncurses(std::FILE* out, std::FILE* in) {
    ::screen* screen = newterm("xterm", out, in);
    if (screen == nullptr) throw std::runtime_error("newterm(xterm) failed");
    raw();
    noecho();
    nonl();
    start_color();
    use_default_colors();
    for (short color = 0; color < 8; ++color) init_pair(static_cast<short>(color + 1), color, -1);
    return screen;
}

void draw_with_ncurses(const Screen& picture) {
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = picture.at(column, row);
            mvaddch(row - 1, column - 1, static_cast<unsigned char>(cell.ch) | attributes(cell));
        }
    move(picture.cursor_row - 1, picture.cursor_column - 1);
    refresh();
}

NcursesPeer::NcursesPeer() {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    screen_ = start_ncurses(out_, in_);
    refresh();
    drain();  // ncurses' own start: not part of any picture
}

NcursesPeer::~NcursesPeer() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    close(slave_);
    close(master_);
}

std::size_t NcursesPeer::draw(const Screen& picture) {
    draw_with_ncurses(picture);
    return drain();
}

std::size_t NcursesPeer::drain() {
    std::fflush(out_);
    if (write(slave_, &kMarker, 1) != 1) throw std::runtime_error("write to the pty failed");
    std::size_t bytes = 0;
    for (;;) {
        std::array<char, 4096> buffer;
        const ssize_t got = read(master_, buffer.data(), buffer.size());
        if (got <= 0) throw std::runtime_error("read from the pty failed");
        const std::string chunk(buffer.data(), static_cast<std::size_t>(got));
        const std::size_t end = chunk.find(kMarker);
        if (end != std::string::npos) return bytes + end;
        bytes += chunk.size();
    }
}

}  // namespace zolm::bench
