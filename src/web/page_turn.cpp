#include "web/page_turn.hpp"

#include <emscripten.h>

namespace zolm {

namespace {

// Under 50 ms a task, with room for the keys played after the time is up and for the
// page's own work at the turn.
constexpr double kSliceMs = 30;

double slice_began = 0;

EM_ASYNC_JS(void, web_page_turn, (double played, double total), {
    if (Module['replayProgress']) Module['replayProgress'](played, total);
    await new Promise((resolve) => setTimeout(resolve, 0));
});

}  // namespace

void page_task_began() { slice_began = emscripten_get_now(); }

void page_turn(std::size_t played, std::size_t total) {
    if (emscripten_get_now() - slice_began < kSliceMs) return;
    web_page_turn(static_cast<double>(played), static_cast<double>(total));
    slice_began = emscripten_get_now();
}

}  // namespace zolm
