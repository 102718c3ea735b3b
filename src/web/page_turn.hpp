#pragma once
// Long work for the page in slices: a replay, or a record played through for its story,
// gives the page a turn every 30 ms or so, so that no task of the page's runs long and
// the tab answers meanwhile; at each turn the page hears how far it is
// (Module.replayProgress, when the page gave one).
#include <cstddef>

namespace zolm {

// A call from the page has begun: its first turn comes 30 ms from now.
void page_task_began();
// `played` of `total` done: a turn for the page once the slice has run its time.
void page_turn(std::size_t played, std::size_t total);

}  // namespace zolm
