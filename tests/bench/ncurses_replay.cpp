// The ncurses peer of the game on a terminal: it reads the keys of a reference
// game from its terminal and answers each with the game's next picture, drawn
// by ncurses and followed by a NUL byte, which marks the end of the frame for
// zolm_measure.
//
//   zolm_ncurses_replay TRANSCRIPT
#include <curses.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/frames.hpp"
#include "bench/ncurses_peer.hpp"

namespace {

void mark_frame() {
    std::fflush(stdout);
    if (write(STDOUT_FILENO, "", 1) != 1) throw std::runtime_error("cannot write");
}

// The bytes of one key; false at the end of input.
bool read_bytes(std::size_t count) {
    char byte = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (read(STDIN_FILENO, &byte, 1) != 1) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zolm_ncurses_replay TRANSCRIPT\n");
        return 64;
    }
    try {
        const zolm::test::Transcript t = zolm::test::load_transcript(argv[1]);
        const std::vector<zolm::Screen> frames = zolm::bench::transcript_frames(argv[1]);
        zolm::bench::start_ncurses(stdout, stdin);
        zolm::bench::draw_with_ncurses(frames[0]);
        mark_frame();
        for (std::size_t i = 0; i < t.keys.size() && read_bytes(t.keys[i].bytes.size()); ++i) {
            zolm::bench::draw_with_ncurses(frames[i + 1]);
            mark_frame();
        }
        endwin();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zolm_ncurses_replay: %s\n", e.what());
        return 1;
    }
    return 0;
}
