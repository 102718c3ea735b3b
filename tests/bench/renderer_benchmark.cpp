// Bytes and time per flush: a full redraw of a busy screen, and one changed cell.
#include <benchmark/benchmark.h>

#include "frame/renderer.hpp"

namespace zolm {
namespace {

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

}  // namespace
}  // namespace zolm

BENCHMARK_MAIN();
