#include "app/record_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace zolm {

namespace {

constexpr std::string_view kMagic = "zolm-record";
constexpr std::string_view kVersion = "1";

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', i), line.size());
        result.push_back(line.substr(i, end - i));
        i = end;
    }
    return result;
}

// The whole word as a number of type T within [low, high], or false.
template <typename T>
bool parse_number(std::string_view word, T low, T high, T& value) {
    if (word.empty() || word.front() == '+') return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size() && value >= low && value <= high;
}

bool parse_key(const std::vector<std::string_view>& w, KeyEvent& key) {
    if (w.size() < 2 || w.size() > 3) return false;
    key = KeyEvent{};
    for (std::size_t i = 1; i < w.size(); ++i) {
        unsigned code = 0;
        if (!parse_number(w[i], 0U, 255U, code)) return false;
        key.codes[i - 1] = static_cast<std::uint8_t>(code);
    }
    key.count = static_cast<int>(w.size() - 1);
    return true;
}

std::string system_error(const char* what, const std::string& path, int error) {
    return std::string(what) + " record file '" + path + "': " + std::strerror(error);
}

}  // namespace

std::string record_header(std::uint64_t seed, std::int32_t debug_value) {
    return std::string(kMagic) + " " + std::string(kVersion) + "\nseed " + std::to_string(seed) +
           "\ndebug " + std::to_string(debug_value) + "\n";
}

std::string record_key_line(const KeyEvent& key) {
    std::string line = "key";
    for (int i = 0; i < key.count; ++i) line += " " + std::to_string(key.codes[i]);
    return line + "\n";
}

RecordRead parse_record(std::string_view text, const std::string& name) {
    RecordRead read;
    const auto fail = [&](std::size_t line_number, const std::string& reason) {
        read.error = "record file '" + name + "', line " + std::to_string(line_number) + ": " +
                     reason;
        return read;
    };
    if (!text.empty() && text.back() != '\n')
        return fail(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                    "cut off in the middle (no line end)");

    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::vector<std::string_view> w = words(text.substr(start, end - start));
        start = end + 1;
        ++line_number;
        if (line_number == 1) {
            if (w.size() != 2 || w[0] != kMagic)
                return fail(1, "not a zolm record file (it must begin with \"zolm-record 1\")");
            if (w[1] != kVersion)
                return fail(1, "record version " + std::string(w[1]) +
                                   " is not known (this zolm reads version 1)");
        } else if (line_number == 2) {
            if (w.size() != 2 || w[0] != "seed" ||
                !parse_number(w[1], std::uint64_t{0}, UINT64_MAX, read.record.seed))
                return fail(2, "expected \"seed N\" with N from 0 to 18446744073709551615");
        } else if (line_number == 3) {
            if (w.size() != 2 || w[0] != "debug" ||
                !parse_number(w[1], INT32_MIN, INT32_MAX, read.record.debug_value))
                return fail(3, "expected \"debug N\" with N a 32-bit whole number");
        } else {
            KeyEvent key;
            if (w.empty() || w[0] != "key" || !parse_key(w, key))
                return fail(line_number, "expected \"key C\" or \"key C C\" with codes 0 to 255");
            read.record.keys.push_back(key);
        }
    }
    if (line_number == 0) return fail(1, "empty, not a zolm record file");
    if (line_number < 3) return fail(line_number + 1, "missing: a record begins with three lines");
    return read;
}

RecordRead read_record_file(const std::string& path) {
    RecordRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        read.error = system_error("cannot open", path, errno);
        return read;
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.error = system_error("cannot read", path, errno);
            ::close(fd);
            return read;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parse_record(text, path);
}

RecordWriter::RecordWriter(const std::string& path, std::uint64_t seed,
                           std::int32_t debug_value)
    : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = system_error("cannot create", path, errno);
        return;
    }
    write_all(record_header(seed, debug_value));
}

RecordWriter::~RecordWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void RecordWriter::write_key(const KeyEvent& key) {
    if (key.type == KeyEvent::Type::Key) write_all(record_key_line(key));
}

void RecordWriter::write_all(const std::string& text) {
    if (!error_.empty()) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = system_error("cannot write", path_, errno);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace zolm
