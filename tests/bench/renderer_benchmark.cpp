// Bytes and time per flush: a full redraw of a busy screen, one changed cell,
// and every picture of a long reference game, ours and ncurses' side by side; then each
// reference game's bytes against its budget, which fails the run when frames grow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ansi/renderer.hpp"
#include "bench/frames.hpp"
#include "bench/ncurses_peer.hpp"

namespace zolm::bench {
namespace {

const std::string kGame = std::string(ZOLM_TEST_DATA) + "/victory.txt";

// Every cell written, the colour changing every few cells between dark and bright.
Screen busy_screen() {
    Screen screen;
    for (std::size_t i = 0; i < screen.cells.size(); ++i)
        screen.cells[i] =
            Cell{static_cast<char>('!' + i % 90), static_cast<std::uint8_t>(i / 6 % 16)};
    return screen;
}

void FullRedraw(benchmark::State& state) {
    const Screen screen = busy_screen();
    Renderer renderer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderer.invalidate();
        const std::string out = renderer.flush(screen);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FullRedraw);

void OneCellChange(benchmark::State& state) {
    Screen screen = busy_screen();
    Renderer renderer;
    renderer.flush(screen);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Cell& cell = screen.at(40, 12);
        cell.ch = cell.ch == '>' ? ' ' : '>';
        const std::string out = renderer.flush(screen);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneCellChange);

struct GameBytes {
    std::size_t frames = 0;
    std::size_t ours = 0;
    std::size_t ncurses = 0;
};
GameBytes game_bytes;

// One iteration plays the whole game; time and bytes are given per picture.
void GameFramesOurs(benchmark::State& state) {
    const std::vector<Screen> frames = transcript_frames(kGame);
    std::size_t bytes = 0;
    for (auto _ : state) {
        Renderer renderer;
        bytes = 0;
        for (const Screen& frame : frames) bytes += renderer.flush(frame).size();
    }
    game_bytes.frames = frames.size();
    game_bytes.ours = bytes;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames.size()));
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames.size();
}
BENCHMARK(GameFramesOurs)->Unit(benchmark::kMicrosecond);

void GameFramesNcurses(benchmark::State& state) {
    const std::vector<Screen> frames = transcript_frames(kGame);
    std::size_t bytes = 0;
    for (auto _ : state) {
        NcursesPeer peer;
        bytes = 0;
        for (const Screen& frame : frames) bytes += peer.draw(frame);
    }
    game_bytes.ncurses = bytes;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames.size()));
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames.size();
}
BENCHMARK(GameFramesNcurses)->Unit(benchmark::kMicrosecond);

// The bytes of every picture of each reference game, drawn in order on one terminal,
// as measured when the budget was set. The budget is 2% more: frames that grow by a few
// percent fail here. Smaller frames pass; then lower the figures to keep the budget tight.
struct ByteBudget {
    const char* game;
    std::size_t measured;
};
constexpr ByteBudget kByteBudgets[] = {
    {"first-screens.txt", 2806},
    {"menu-keys.txt", 3101},
    {"days.txt", 7181},
    {"work.txt", 10241},
    {"tour.txt", 15910},
    {"victory.txt", 43186},
};

// Prints each game's bytes against its budget; false when one is over.
bool within_byte_budgets() {
    bool within = true;
    for (const ByteBudget& budget : kByteBudgets) {
        const std::vector<Screen> frames =
            transcript_frames(std::string(ZOLM_TEST_DATA) + "/" + budget.game);
        Renderer renderer;
        std::size_t bytes = 0;
        for (const Screen& frame : frames) bytes += renderer.flush(frame).size();
        const std::size_t allowed = budget.measured + budget.measured / 50;
        const bool over = bytes > allowed;
        std::printf("%s, %zu pictures: %zu bytes, budget %zu%s\n", budget.game, frames.size(),
                    bytes, allowed, over ? ": OVER BUDGET" : "");
        within = within && !over;
    }
    return within;
}

}  // namespace
}  // namespace zolm::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& g = zolm::bench::game_bytes;
    if (g.frames > 0 && g.ours > 0 && g.ncurses > 0) {
        std::printf(
            "victory.txt, %zu pictures: bytes per picture ours %.1f, ncurses %.1f, "
            "ratio %.3f\n",
            g.frames, static_cast<double>(g.ours) / g.frames,
            static_cast<double>(g.ncurses) / g.frames,
            static_cast<double>(g.ours) / static_cast<double>(g.ncurses));
    }
    return zolm::bench::within_byte_budgets() ? 0 : 1;
}
