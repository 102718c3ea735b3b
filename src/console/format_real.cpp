/*
 * Builds fixed-point text from a string of decimal digits instead of by arithmetic on the double.
 * The exponent that snprintf prints decides where the digits split into integer part and fraction.
 * The fraction is then cut, a carry may run through both parts joined, and sign and padding come
 * last.
 */
#include "console/format_real.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zolm {

namespace {

// Adds one in the last place of a string of decimal digits, carrying to the left.
void add_one_in_last_place(std::string& digits) {
    for (std::size_t place = digits.size(); place-- > 0;) {
        if (digits[place] != '9') {
            ++digits[place];
            return;
        }
        digits[place] = '0';
    }
    // Reached only when every digit was 9: "999" becomes "1000". The caller counts its places from
    // the right, so the extra digit lands in the integer part.
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string format_real(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    // The 18 significant digits, correctly rounded, and the decimal exponent of the first.
    char buffer[64];
    // Infinity and NaN print as zero digits, because their own text has no 'e' to stop the loop
    // below.
    std::snprintf(buffer, sizeof buffer, "%.17e", std::isfinite(magnitude) ? magnitude : 0.0);
    std::string mantissa;
    const char* at = buffer;
    for (; *at != 'e'; ++at)
        if (*at != '.') mantissa += *at;
    const int exponent = std::atoi(at + 1);

    // Digits as integer part + fraction, with at least one integer digit.
    std::string integer_part;
    std::string fraction;
    const int integer_digits = exponent + 1;
    // For 0.05 the exponent is -2, so one zero goes before the digits and the fraction starts
    // "05"; 12.5 splits into "12" and "5...".
    if (integer_digits <= 0) {
        integer_part = "0";
        fraction = std::string(static_cast<std::size_t>(-integer_digits), '0') + mantissa;
    } else if (integer_digits >= static_cast<int>(mantissa.size())) {
        integer_part = mantissa + std::string(integer_digits - mantissa.size(), '0');
    } else {
        integer_part = mantissa.substr(0, static_cast<std::size_t>(integer_digits));
        fraction = mantissa.substr(static_cast<std::size_t>(integer_digits));
    }
    if (magnitude == 0.0) {
        integer_part = "0";
        fraction.clear();
    }

    const auto places = static_cast<std::size_t>(decimals);
    // Only the first dropped digit counts, and it must be read before the resize removes it: 0.125
    // to 2 places gives 0.13.
    const bool round_up = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    std::string digits = integer_part + fraction;
    if (round_up) add_one_in_last_place(digits);
    std::string whole = digits.substr(0, digits.size() - places);
    std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);

    // The sign is that of the unrounded value, so -0.001 to 2 places gives "-0.00".
    std::string text = negative ? "-" : "";
    text += whole;
    if (decimals > 0) text += "." + digits.substr(digits.size() - places);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace zolm
