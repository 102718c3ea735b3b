#include "app/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace zolm {

namespace {

constexpr std::string_view kMagic = "zolm-record";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest game is a few thousand keys; this keeps a wrong file from filling memory.
constexpr std::size_t kReadLimit = 16 << 20;

// A line's words: how many, and the first few, which is all a record's lines have. Kept
// without allocating: a record may have two million lines.
struct Words {
    std::array<std::string_view, 4> first{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return first[i]; }
};

Words words(std::string_view line) {
    Words result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', i), line.size());
        if (result.count < result.first.size()) result.first[result.count] = line.substr(i, end - i);
        ++result.count;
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

bool parse_key(const Words& w, KeyEvent& key) {
    if (w.size() < 2 || w.size() > 3 || w[0] != "key") return false;
    key = KeyEvent{};
    for (std::size_t i = 1; i < w.size(); ++i) {
        unsigned code = 0;
        if (!parse_number(w[i], 0U, 255U, code)) return false;
        key.codes[i - 1] = static_cast<std::uint8_t>(code);
    }
    key.count = static_cast<int>(w.size() - 1);
    return true;
}

// Whether `line` is how a key line begins: what a crash in the middle of one leaves.
bool begins_key_line(std::string_view line) {
    if (line.size() <= 4) return std::string_view("key ").substr(0, line.size()) == line;
    if (line.substr(0, 4) != "key ") return false;
    const std::string_view rest = line.substr(4);
    const std::size_t space = rest.find(' ');
    const std::string_view second =
        space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    unsigned code = 0;
    return parse_number(rest.substr(0, space), 0U, 255U, code) &&
           (second.empty() || parse_number(second, 0U, 255U, code));
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// The bytes as a reader can see them: control codes (and, in a record's text, which
// is ASCII, any other byte) spelled out, so that a message never shows two different
// lines alike. A file name keeps its letters.
std::string shown(std::string_view text, bool ascii = false) {
    constexpr std::size_t kLongest = 40;
    std::string result;
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch == '\r') result += "\\r";
        else if (ch == '\t') result += "\\t";
        else if (ch == '\\') result += "\\\\";
        else if (ch < 32 || ch == 127 || (ascii && ch > 127)) {
            static const char kHex[] = "0123456789abcdef";
            result += "\\x";
            result += kHex[ch >> 4];
            result += kHex[ch & 15];
        } else result += static_cast<char>(ch);
    }
    if (text.size() > kLongest) result += "...";
    return result;
}

std::string quoted(std::string_view text) { return "\"" + shown(text, true) + "\""; }

std::string system_error(const char* what, const std::string& path, int error) {
    return std::string(what) + " record file '" + shown(path) + "': " + std::strerror(error);
}

// What a file that is not a regular one is, for the message that refuses it.
const char* file_kind(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode)) return "it is a character device";
    if (S_ISBLK(mode)) return "it is a block device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

std::string not_regular(const char* what, const std::string& path, mode_t mode) {
    return std::string(what) + " record file '" + shown(path) + "': " + file_kind(mode) +
           ", and a record is a regular file";
}

// Empty when `fd` is a regular file, else why it cannot be a record.
std::string regular_file_error(int fd, const char* what, const std::string& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return system_error(what, path, errno);
    return S_ISREG(status.st_mode) ? std::string() : not_regular(what, path, status.st_mode);
}

// Refused from its size before a byte is read: a huge file costs no time. One that
// grows while it is read is stopped at the limit all the same.
std::string too_large_error(int fd, const std::string& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) <= kReadLimit)
        return {};
    return "cannot read record file '" + shown(path) + "': " + std::to_string(status.st_size) +
           " bytes, over 16 MiB, too large for a record";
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
    const std::string file = "record file '" + shown(name) + "'";
    const auto fail = [&](std::size_t line_number, const std::string& reason) {
        read.error = file + ", line " + std::to_string(line_number) + ": " + reason;
        return read;
    };
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    // The lines without their ends (LF or CR LF). A last one without an end was cut
    // off, unless only its LF is missing.
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool last_cut = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
            last_cut = text.back() != '\r';
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    if (last_cut && is_blank(lines.back())) last_cut = false;
    std::size_t count = lines.size();
    if (!last_cut)  // blank lines at the end are no part of the record
        while (count > 0 && is_blank(lines[count - 1])) --count;
    if (count == 0) return fail(1, "empty, not a zolm record file");

    const std::size_t cut = last_cut ? count - 1 : count;  // the cut line's index, if any
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t line_number = i + 1;
        const Words w = words(lines[i]);
        if (i == cut && i < 3) {
            const std::string_view start = "zolm-record 1";
            if (i == 0 && start.substr(0, lines[0].size()) != lines[0])
                return fail(1, "not a zolm record file (its first line is " +
                                   quoted(lines[0]) + ", not \"zolm-record 1\")");
            return fail(line_number, "cut off in the middle (no line end)");
        }
        if (i == 0) {
            if (w.size() == 2 && w[0] == kMagic && w[1] != kVersion)
                return fail(1, "record version " + quoted(w[1]) +
                                   " is not known (this zolm reads version 1)");
            if (w.size() != 2 || w[0] != kMagic)
                return fail(1, "not a zolm record file (its first line is " +
                                   quoted(lines[0]) + ", not \"zolm-record 1\")");
        } else if (i == 1) {
            if (w.size() != 2 || w[0] != "seed" ||
                !parse_number(w[1], std::uint64_t{0}, UINT64_MAX, read.record.seed))
                return fail(2, "expected \"seed N\" with N from 0 to 18446744073709551615, "
                               "found " + quoted(lines[1]));
        } else if (i == 2) {
            if (w.size() != 2 || w[0] != "debug" ||
                !parse_number(w[1], INT32_MIN, INT32_MAX, read.record.debug_value))
                return fail(3, "expected \"debug N\" with N a 32-bit whole number, found " +
                                   quoted(lines[2]));
        } else if (i == cut) {
            if (!begins_key_line(lines[i]))
                return fail(line_number, "expected \"key C\" or \"key C C\" with codes 0 to 255, "
                                         "found " + quoted(lines[i]) + " (and no line end)");
            const std::size_t keys = read.record.keys.size();
            read.warning = file + ", line " + std::to_string(line_number) +
                           ": cut off in the middle (no line end) and left out; the replay "
                           "ends after " + std::to_string(keys) + (keys == 1 ? " key" : " keys");
        } else {
            KeyEvent key;
            if (is_blank(lines[i]))
                return fail(line_number, "a blank line, and more lines follow it");
            if (!parse_key(w, key))
                return fail(line_number, "expected \"key C\" or \"key C C\" with codes 0 to 255, "
                                         "found " + quoted(lines[i]));
            read.record.keys.push_back(key);
        }
    }
    if (count < 3) return fail(count + 1, "missing: a record begins with three lines");
    return read;
}

RecordRead read_record_file(const std::string& path) {
    RecordRead read;
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.error = system_error("cannot open", path, errno);
        return read;
    }
    read.error = regular_file_error(fd, "cannot read", path);
    if (read.error.empty()) read.error = too_large_error(fd, path);
    if (!read.error.empty()) {
        ::close(fd);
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
        if (text.size() > kReadLimit) {
            read.error = "cannot read record file '" + shown(path) +
                         "': over 16 MiB, too large for a record";
            ::close(fd);
            return read;
        }
    }
    ::close(fd);
    return parse_record(text, path);
}

RecordWriter::RecordWriter(const std::string& path, std::uint64_t seed,
                           std::int32_t debug_value)
    : path_(path) {
    // Looked at before it is opened or emptied: opening a FIFO would wait for a
    // reader, and a device or someone's FIFO is not ours to write a record into.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error_ = not_regular("cannot write", path, status.st_mode);
        return;
    }
    // No O_TRUNC yet, and non-blocking, for what takes the file's place meanwhile.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        error_ = system_error("cannot create", path, errno);
        return;
    }
    error_ = regular_file_error(fd_, "cannot write", path);
    if (!error_.empty()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (::ftruncate(fd_, 0) != 0) {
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
