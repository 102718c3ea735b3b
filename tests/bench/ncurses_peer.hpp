#pragma once
// The same pictures drawn by ncurses with TERM=xterm, to weigh our output
// against: each picture is written cell by cell into stdscr, then refresh()
// sends what changed.
#include <cstddef>
#include <cstdio>

#include "console/screen.hpp"

struct screen;  // ncurses' SCREEN

namespace zolm::bench {

// ncurses on the terminal behind `out` and `in`, in raw mode, with our colours.
::screen* start_ncurses(std::FILE* out, std::FILE* in);
// Writes `picture` into stdscr and refreshes the terminal.
void draw_with_ncurses(const Screen& picture);

// ncurses on a pseudo-terminal of 80x25 of its own, counting what reaches the
// terminal's side.
class NcursesPeer {
public:
    NcursesPeer();
    ~NcursesPeer();
    NcursesPeer(const NcursesPeer&) = delete;
    NcursesPeer& operator=(const NcursesPeer&) = delete;

    // The bytes one refresh wrote to bring the terminal to `picture`.
    std::size_t draw(const Screen& picture);

private:
    std::size_t drain();

    int master_ = -1;
    int slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    ::screen* screen_ = nullptr;
};

}  // namespace zolm::bench
