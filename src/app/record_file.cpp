#include "app/record_file.hpp"

#include <algorithm>
#include <charconv>

namespace zolm {

namespace {

constexpr std::string_view kMagic = "zolm-record";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest game is a few thousand keys; this keeps a wrong file from filling memory.
constexpr std::size_t kReadLimit = 16 << 20;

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

std::string system_error(const char* what, const std::string& path, const SystemError& error) {
    return std::string(what) + " record file '" + shown(path) + "': " + error.text;
}

// What a file that is not a regular one is, for the message that refuses it.
const char* file_kind(FileKind kind) {
    switch (kind) {
        case FileKind::Directory: return "it is a directory";
        case FileKind::Fifo: return "it is a FIFO";
        case FileKind::CharacterDevice: return "it is a character device";
        case FileKind::BlockDevice: return "it is a block device";
        case FileKind::Socket: return "it is a socket";
        default: return "it is not a regular file";
    }
}

std::string not_regular(const char* what, const std::string& path, FileKind kind) {
    return std::string(what) + " record file '" + shown(path) + "': " + file_kind(kind) +
           ", and a record is a regular file";
}

// Empty when `file` is a regular file, else why it cannot be a record.
std::string regular_file_error(const File& file, const char* what, const std::string& path) {
    SystemError error;
    const std::optional<FileKind> kind = file.kind(error);
    if (!kind) return system_error(what, path, error);
    return *kind == FileKind::Regular ? std::string() : not_regular(what, path, *kind);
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
        const std::vector<std::string_view> w = words(lines[i]);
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
    // A FIFO opens without waiting for a writer, and is then refused.
    SystemError error;
    File file = File::open_to_read(path, error);
    if (!file.is_open()) {
        read.error = system_error("cannot open", path, error);
        return read;
    }
    read.error = regular_file_error(file, "cannot read", path);
    if (!read.error.empty()) return read;
    std::string text;
    char chunk[4096];
    for (;;) {
        const std::optional<std::size_t> n = file.read(chunk, sizeof chunk, error);
        if (!n) {
            read.error = system_error("cannot read", path, error);
            return read;
        }
        if (*n == 0) break;
        text.append(chunk, *n);
        if (text.size() > kReadLimit) {
            read.error = "cannot read record file '" + shown(path) +
                         "': over 16 MiB, too large for a record";
            return read;
        }
    }
    return parse_record(text, path);
}

RecordWriter::RecordWriter(const std::string& path, std::uint64_t seed,
                           std::int32_t debug_value)
    : path_(path) {
    // Looked at before it is opened or emptied: opening a FIFO would wait for a
    // reader, and a device or someone's FIFO is not ours to write a record into.
    const std::optional<FileKind> kind = kind_at(path);
    if (kind && *kind != FileKind::Regular) {
        error_ = not_regular("cannot write", path, *kind);
        return;
    }
    // Not emptied yet, and without waiting, for what takes the file's place meanwhile.
    SystemError error;
    file_ = File::open_to_write(path, error);
    if (!file_.is_open()) {
        error_ = system_error("cannot create", path, error);
        return;
    }
    error_ = regular_file_error(file_, "cannot write", path);
    if (!error_.empty()) {
        file_ = File();
        return;
    }
    if (!file_.truncate(error)) {
        error_ = system_error("cannot create", path, error);
        return;
    }
    write_all(record_header(seed, debug_value));
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::write_key(const KeyEvent& key) {
    if (key.type == KeyEvent::Type::Key) write_all(record_key_line(key));
}

void RecordWriter::write_all(const std::string& text) {
    if (!error_.empty()) return;
    SystemError error;
    if (!file_.write_all(text, error)) error_ = system_error("cannot write", path_, error);
}

}  // namespace zolm
