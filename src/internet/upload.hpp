#pragma once
#include <cstdint>
#include <string_view>

namespace zolm {

// `base` to the power n, by repeated multiplication left to right; 1 for n = 0.
double real_power(double base, std::uint16_t n);

// "Rating - 30.0 > 31.5": `label`, the value before and after, and a line end.
void write_change(std::string_view label, double before, double after);

// An ordinary upload moves the version on; the release of 1.0.0 keeps it and adds
// its bonuses.
enum class Upload { Ordinary, Release };

// Publishes the work since the last upload: bugs cost rating, features raise it
// and earn loyalty.
void upload_version(Upload upload);

}  // namespace zolm
