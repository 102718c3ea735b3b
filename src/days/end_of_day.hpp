#pragma once

namespace zolm {

// The night: known bug reports trimmed, new reports gathered online, loyalty and
// rating moved, the calendar advanced. Repeats while the next day has no working
// minutes; returns when one with minutes has begun.
void end_of_day();

}  // namespace zolm
