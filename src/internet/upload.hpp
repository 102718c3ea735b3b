#pragma once
#include <cstdint>
#include <string_view>

namespace zolm {

// `base` to the power n, by repeated multiplication left to right; 1 for n = 0.
double real_power(double base, std::uint16_t n);

// "Rating - 30.0 > 31.5": `label`, the value before and after, and a line end.
void write_change(std::string_view label, double before, double after);

// Publishes the work since the last upload: bugs cost rating, features raise it
// and earn loyalty. The release (is_release) adds its bonuses and keeps the version.
void upload_version(bool is_release);

}  // namespace zolm
