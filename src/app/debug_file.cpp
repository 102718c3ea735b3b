/*
 * Turns the first number in a small file into a result struct, and a failed result into words.
 * read_debug_file copies bytes only until the first run of non-blank characters is complete, then
 * hands them to parse_debug_file, which judges them without touching the system. Each failing step
 * fills in its own error number and location, so runtime_error_line and debug_file_advice need
 * nothing but that result and the names to be shown. Error 0 means the value can be used.
 */
#include "app/debug_file.hpp"

#include <cstdio>

#include "app/shown_text.hpp"
#include "system/files.hpp"

namespace zolm {

namespace {

constexpr int kInvalidNumber = 106;
constexpr unsigned char kEndOfFile = 26;
// Bounds what an endless file (a device, a huge run of blanks) can make us read.
constexpr std::size_t kReadLimit = 1 << 20;

int digit_value(char ch, int base) {
    int value = -1;
    if (ch >= '0' && ch <= '9') value = ch - '0';
    if (base == 16 && ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
    if (base == 16 && ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
    return value < base ? value : -1;
}

bool is_blank(unsigned char ch) { return ch <= 32; }

}  // namespace

DebugFileResult parse_debug_file(std::string_view bytes) {
    std::size_t i = 0;
    // Code 26 is itself <= 32, so is_blank alone would skip it; the extra test stops there. A file
    // with nothing before its end yields the default result: error 0, value 0.
    while (i < bytes.size() && is_blank(static_cast<unsigned char>(bytes[i])) &&
           static_cast<unsigned char>(bytes[i]) != kEndOfFile)
        ++i;
    if (i == bytes.size() || static_cast<unsigned char>(bytes[i]) == kEndOfFile) return {};

    std::size_t end = i;
    while (end < bytes.size() && !is_blank(static_cast<unsigned char>(bytes[end]))) ++end;
    std::string_view token = bytes.substr(i, end - i);

    const DebugFileResult invalid{kInvalidNumber, 0, "0001:0030", "", false};
    bool negative = false;
    // The sign comes before the $, so "-$10" is -16, while "$-10" fails at its minus. A sign or $
    // with nothing after it is invalid.
    if (token.front() == '+' || token.front() == '-') {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    int base = 10;
    if (!token.empty() && token.front() == '$') {
        base = 16;
        token.remove_prefix(1);
    }
    if (token.empty()) return invalid;

    // A 32-bit integer reaches one further below zero than above, so -2147483648 passes and
    // 2147483648 does not. Testing after each digit keeps the 64-bit magnitude small enough that
    // the next multiplication by 16 cannot overflow, however long the token is.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (char ch : token) {
        const int digit = digit_value(ch, base);
        if (digit < 0) return invalid;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return invalid;
    }
    return {0, static_cast<std::int32_t>(negative ? -magnitude : magnitude), "", "", false};
}

DebugFileResult read_debug_file(const char* path) {
    // A FIFO named "debug" must not hang the start-up: it opens without waiting, and
    // with no writer it holds nothing.
    SystemError error;
    File file = File::open_to_read(path, error);
    if (!file.is_open()) return {error.number, 0, "0001:0010", error.text, error.missing};

    std::string bytes;
    bool token_started = false;
    bool token_done = false;
    char chunk[4096];
    while (!token_done && bytes.size() < kReadLimit) {
        const std::optional<std::size_t> n = file.read(chunk, sizeof chunk, error);
        if (!n) return {error.number, 0, "0001:0020", error.text, error.missing};
        if (*n == 0) break;
        for (std::size_t k = 0; k < *n && !token_done; ++k) {
            const auto ch = static_cast<unsigned char>(chunk[k]);
            bytes.push_back(static_cast<char>(ch));
            // Tested ahead of is_blank, which is also true for code 26. Once the token has begun,
            // 26 ends it as a blank does, and no further read is made.
            if (!token_started && ch == kEndOfFile) token_done = true;
            else if (!is_blank(ch)) token_started = true;
            else if (token_started) token_done = true;
        }
    }
    return parse_debug_file(bytes);
}

std::string runtime_error_line(const DebugFileResult& result) {
    char line[64];
    std::snprintf(line, sizeof line, "Runtime error %03d at %s.", result.error, result.location);
    return line;
}

std::string debug_file_advice(const DebugFileResult& result, const std::string& path,
                              const std::string& folder) {
    constexpr std::size_t kWhole = std::string::npos;  // a folder cut off says nothing
    const std::size_t slash = path.rfind('/');
    const std::string name =
        shown_name(slash == std::string::npos ? path : path.substr(slash + 1), kWhole);
    // A slash at position 0 is the folder itself: "/debug" is in '/', "a/b/debug" in 'a/b'.
    const std::string where =
        slash != std::string::npos
            ? "'" + shown_name(path.substr(0, slash == 0 ? 1 : slash), kWhole) + "'"
        : folder.empty() ? std::string("the current folder")
                         : "the current folder (" + shown_name(folder, kWhole) + ")";
    if (result.missing)
        return "zolm: no \"" + name + "\" file in " + where + "; create one with: echo 0 > " +
               shown_name(path, kWhole);
    if (result.error == kInvalidNumber)
        return "zolm: the \"" + name + "\" file in " + where +
               " does not begin with a number; 0 plays normally, 1 shows the hidden counts";
    return "zolm: cannot read the \"" + name + "\" file in " + where + ": " +
           result.reason;
}

}  // namespace zolm
