#pragma once
#include <string>

namespace zolm {

// The text of a real: 18 significant decimal digits, then rounded half away
// from zero on those digits to `decimals` places, padded in front to `width`.
std::string format_real(double value, int width, int decimals);

}  // namespace zolm
