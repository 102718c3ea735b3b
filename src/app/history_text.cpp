/*
 * Writes a GameHistory as a table, CSV or JSON. All three go through history.days in order and
 * share the small functions that format a date, rating, loyalty or version, so a figure reads
 * alike in each. The table adds a sentence on how the record ends, and the JSON adds unrounded
 * numbers beside the shown texts. Nothing here changes the history or keeps state between calls.
 */
#include "app/history_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/format_real.hpp"

namespace zolm {

namespace {

// 7 becomes "07"; 10 and above stay as they are. Meant for numbers that are not negative.
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Minutes since midnight: 605 gives 605 / 60 = 10 and 605 % 60 = 5, so "10:05". The hour is not
// padded.
std::string time_text(std::int16_t minutes) {
    return std::to_string(minutes / 60) + ":" + two_digits(minutes % 60);
}

// The text holds a single backslash, escaped in the source: 3 and 1 give 3\1.
std::string pair_text(std::int64_t a, std::int64_t b) {
    return std::to_string(a) + "\\" + std::to_string(b);
}

// `known` has a fixed order that the CSV's columns follow too: minor and major bugs at 0 and 1,
// then minor, major and global RFE's at 2 to 4.
std::string known_bugs(const DayFigures& f) { return pair_text(f.known[0], f.known[1]); }
std::string known_rfes(const DayFigures& f) {
    return pair_text(f.known[2], f.known[3]) + "\\" + std::to_string(f.known[4]);
}
std::string found(const DayFigures& f) { return pair_text(f.found_minor, f.found_major); }

std::string keys_text(std::size_t keys) {
    return std::to_string(keys) + (keys == 1 ? " key" : " keys");
}

// Where the record ends, for the line under the table.
std::string ending_line(const GameHistory& history) {
    // `last` is empty when the record stops before any day begins, so it is tested before it is
    // read.
    if (!history.last)
        return "The record ends after " + keys_text(history.keys) + ", before the first day.\n";
    // These are the figures where the record ends, which can differ from the last row of the
    // table, taken in the morning. The day's number is the count of days begun.
    const DayFigures& f = *history.last;
    std::string line;
    switch (history.outcome) {
        case Outcome::Won: line = "Won on "; break;
        case Outcome::Lost: line = "Lost on "; break;
        case Outcome::Quit: line = "Quit on "; break;
        case Outcome::Unfinished: line = "Unfinished: the record ends on "; break;
    }
    return line + date_text(f) + ", day " + std::to_string(history.days.size()) + ", after " +
           keys_text(history.keys) + ": rating " + rating_text(f.rating) + "%, fan loyalty " +
           loyalty_text(f.fan_loyalty) + ", version " + game_version_text(f.version) + ".\n";
}

// The shortest text that reads back as the same double; null for what JSON cannot hold.
std::string json_number(double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    if (std::fabs(value) < 1e15) {  // as a person writes it: 30, 0.01, 24.24
        // Decimals are added until the text reads back as the same double: 0.01 fails as "0" and
        // "0.0" and is returned as "0.01". Below 1e15 the longest text is a sign, 15 digits, a
        // point and 17 decimals, 34 characters, which fits the buffer.
        for (int decimals = 0; decimals <= 17; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
            if (std::strtod(buffer, nullptr) == value) return buffer;
        }
    }
    // Reached by values of 1e15 and more, and by ones too small for 17 decimals, such as 1e-20. 17
    // significant digits are enough to tell any two doubles apart.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);  // always reads back
    return buffer;
}

std::string json_figures(const DayFigures& f) {
    std::string known;
    for (std::size_t i = 0; i < f.known.size(); ++i)
        known += (i ? "," : "") + std::to_string(f.known[i]);
    // Rating, loyalty and version go out twice: as a number to reckon with, and as the text the
    // game shows.
    return "{\"key\":" + std::to_string(f.key) + ",\"date\":\"" + date_text(f) +
           "\",\"minutes\":" + std::to_string(f.minutes) +
           ",\"rating\":" + json_number(f.rating) + ",\"rating_text\":\"" +
           rating_text(f.rating) + "\",\"fan_loyalty\":" + json_number(f.fan_loyalty) +
           ",\"fan_loyalty_text\":\"" + loyalty_text(f.fan_loyalty) +
           "\",\"version\":" + json_number(f.version) + ",\"version_text\":\"" +
           game_version_text(f.version) + "\",\"known\":[" + known + "],\"found\":[" +
           std::to_string(f.found_minor) + "," + std::to_string(f.found_major) +
           "],\"uploads\":" + std::to_string(f.uploads) + "}";
}

}  // namespace

std::string date_text(const DayFigures& f) {
    return std::to_string(f.year) + "." + two_digits(f.month) + "." + two_digits(f.day);
}

std::string rating_text(double rating) { return format_real(rating, 1, 1); }
std::string loyalty_text(double fan_loyalty) { return format_real(fan_loyalty, 3, 2); }

std::string game_version_text(double version) {
    // Versions below 1.0 count in hundredths: 0.01 is "Gamma 1", while 1.0 and above are written
    // as numbers, such as "1.02".
    return version < 1.0 ? "Gamma " + format_real(version * 100, 1, 0)
                         : format_real(version, 3, 2);
}

std::string history_table(const GameHistory& history) {
    // The cells pushed below must keep this order, and kDate and kVersion are positions in it; a
    // new column means changing all three.
    const std::vector<std::string> header = {"Day",     "Key",        "Date",
                                             "Time",    "Rating",     "Loyalty",
                                             "Version", "Known bugs", "Known RFE's",
                                             "Found",   "Uploads"};
    constexpr std::size_t kDate = 2, kVersion = 6;  // written from the left
    std::vector<std::vector<std::string>> rows = {header};
    for (std::size_t i = 0; i < history.days.size(); ++i) {
        const DayFigures& f = history.days[i];
        rows.push_back({std::to_string(i + 1), std::to_string(f.key), date_text(f),
                        time_text(f.minutes), rating_text(f.rating) + "%",
                        loyalty_text(f.fan_loyalty), game_version_text(f.version),
                        known_bugs(f), known_rfes(f), found(f), std::to_string(f.uploads)});
    }
    // The header is the first row, so each column is at least as wide as its title. The widths
    // need every row, which is why the cells are gathered before a line is written.
    std::vector<std::size_t> width(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The width is the largest size in its column, so the subtraction cannot go below
            // zero.
            const std::string pad(width[c] - row[c].size(), ' ');
            line += c == 0 ? "" : "  ";
            // Under "Key", three wide, a 7 is written as two spaces and the digit, so numbers line
            // up on the right.
            line += c == kDate || c == kVersion ? row[c] + pad : pad + row[c];
        }
        // Drops the padding that a last column written from the left would leave. For a blank line
        // the search gives npos, and npos + 1 is 0, which clears the line.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    // The notes explain the rows, so a history without days shows just the header and the ending
    // line.
    if (!history.days.empty())
        text += "Known bugs and Found: minor\\major; Known RFE's: minor\\major\\global.\n"
                "Key: the keys played before that morning.\n";
    return text + ending_line(history);
}

std::string history_csv(const GameHistory& history) {
    std::string text =
        "day,key,date,minutes,rating,fan_loyalty,version,known_minor_bugs,known_major_bugs,"
        "known_minor_rfes,known_major_rfes,known_global_rfes,found_minor_bugs,"
        "found_major_bugs,uploads\n";
    for (std::size_t i = 0; i < history.days.size(); ++i) {
        const DayFigures& f = history.days[i];
        // Unlike the table, the time stays a plain count of minutes and the rating has no percent
        // sign, so a spreadsheet reads both as numbers.
        text += std::to_string(i + 1) + "," + std::to_string(f.key) + "," + date_text(f) + "," +
                std::to_string(f.minutes) + "," + rating_text(f.rating) + "," +
                loyalty_text(f.fan_loyalty) + "," + game_version_text(f.version);
        // Fills the five known_ columns, so the order and number of values in `known` must match
        // the header above.
        for (const std::int32_t known : f.known) text += "," + std::to_string(known);
        text += "," + std::to_string(f.found_minor) + "," + std::to_string(f.found_major) + "," +
                std::to_string(f.uploads) + "\n";
    }
    return text;
}

std::string history_json(const GameHistory& history) {
    std::string days, uploads;
    for (const DayFigures& f : history.days) days += (days.empty() ? "" : ",") + json_figures(f);
    // This list holds the key of each upload in the whole record; the "uploads" inside a day is a
    // count.
    for (const std::size_t key : history.uploads)
        uploads += (uploads.empty() ? "" : ",") + std::to_string(key);
    return "{\"keys\":" + std::to_string(history.keys) + ",\"outcome\":\"" +
           outcome_name(history.outcome) + "\",\"days\":[" + days + "],\"uploads\":[" + uploads +
           "],\"last\":" + (history.last ? json_figures(*history.last) : "null") + "}\n";
}

}  // namespace zolm
