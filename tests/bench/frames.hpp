#pragma once
// The pictures of a reference game, one per wait and the last one, as the
// console model holds them.
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "support/transcript.hpp"

namespace zolm::bench {

// Cells whose text is ours to choose ("?") are drawn as '?' in white.
Screen screen_of(const test::ExpectedScreen& expected);

std::vector<Screen> transcript_frames(const std::string& file);

}  // namespace zolm::bench
