#pragma once
// The renderer's bytes played into the strict test terminal.
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace zolm::test {

// Flushes `screens` in order into one terminal of `rows` rows: "" when every picture
// came back, without a scroll and with the cursor visible; otherwise what went wrong.
std::string replay_through_terminal(const std::vector<Screen>& screens, int rows = kRows);

// Printable bytes outside escape sequences: the characters drawn.
int printable_count(const std::string& bytes);

}  // namespace zolm::test
