#pragma once
// The same pictures drawn by ncurses on a pseudo-terminal of 80x25 with
// TERM=xterm, to weigh our flush against: each picture is written cell by cell
// into stdscr, then refresh() sends what changed, and the bytes that reach the
// terminal's side are counted.
#include <cstddef>
#include <cstdio>

#include "frame/screen.hpp"

struct screen;  // ncurses' SCREEN

namespace zolm::bench {

class NcursesPeer {
public:
    NcursesPeer();
    ~NcursesPeer();
    NcursesPeer(const NcursesPeer&) = delete;
    NcursesPeer& operator=(const NcursesPeer&) = delete;

    // The bytes one refresh wrote to bring the terminal to `picture`.
    std::size_t draw(const Screen& picture);
    // Forget what the terminal shows: the next draw clears and redraws it all.
    void invalidate();

private:
    std::size_t drain();

    int master_ = -1;
    int slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    ::screen* screen_ = nullptr;
};

}  // namespace zolm::bench
