#include "app/record_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>

#include "app/shown_text.hpp"

namespace zolm {

namespace {

constexpr std::string_view kMagic = "zolm-record";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line's words: how many, and the first few, which is all a record's lines have. Kept
// without allocating: a record may have two million lines. What reads a key line calls
// nothing that may throw, so that its loop needs no exception's bookkeeping (which in
// WebAssembly goes out to JavaScript and back for every call, some six times slower).
struct Words {
    std::array<std::string_view, 4> first{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return first[i]; }
};

Words words(std::string_view line) noexcept {
    Words result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', i), line.size());
        if (result.count < result.first.size())
            result.first[result.count] = std::string_view(line.data() + i, end - i);
        ++result.count;
        i = end;
    }
    return result;
}

// Digits 0 to 9 only, after a minus sign where T has one: the standard library's
// parser is never given a byte it might take for a digit of another script.
template <typename T>
bool ascii_number(std::string_view word) noexcept {
    if (std::is_signed_v<T> && !word.empty() && word.front() == '-') word.remove_prefix(1);
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The whole word as a number of type T within [low, high], or false.
template <typename T>
bool parse_number(std::string_view word, T low, T high, T& value) noexcept {
    if (!ascii_number<T>(word)) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size() && value >= low && value <= high;
}

bool parse_key(const Words& fields, KeyEvent& key) noexcept {
    if (fields.size() < 2 || fields.size() > 3 || fields[0] != "key") return false;
    key = KeyEvent{};
    for (std::size_t i = 1; i < fields.size(); ++i) {
        unsigned code = 0;
        if (!parse_number(fields[i], 0U, 255U, code)) return false;
        key.codes[i - 1] = static_cast<std::uint8_t>(code);
    }
    key.count = static_cast<int>(fields.size() - 1);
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


std::string quoted(std::string_view text) { return "\"" + shown_ascii(text) + "\""; }

std::string system_error(const char* what, const std::string& path, const SystemError& error,
                         std::string_view kind = "record") {
    return std::string(what) + " " + std::string(kind) + " file '" + shown_name(path) +
           "': " + error.text;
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

std::string not_regular(const char* what, const std::string& path, FileKind file,
                        std::string_view kind = "record") {
    return std::string(what) + " " + std::string(kind) + " file '" + shown_name(path) +
           "': " + file_kind(file) + ", and a " + std::string(kind) + " is a regular file";
}

// Empty when `file` is a regular file, else why it cannot be a record (or a `kind`).
std::string regular_file_error(const File& file, const char* what, const std::string& path,
                               std::string_view kind = "record") {
    SystemError error;
    const std::optional<FileKind> file_kind = file.kind(error);
    if (!file_kind) return system_error(what, path, error, kind);
    return *file_kind == FileKind::Regular ? std::string()
                                           : not_regular(what, path, *file_kind, kind);
}

// Empty when `file`, just opened, may be written over: it is empty or it is a
// record, whole or cut (any other file given to --record is kept as it is).
std::string not_a_record_error(File& file, const std::string& path) {
    char head[64];
    SystemError error;
    const std::optional<std::size_t> n = file.read(head, sizeof head, error);
    if (!n) return system_error("cannot read", path, error);
    std::string_view text(head, *n);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const std::string_view magic = "zolm-record ";
    if (text.substr(0, magic.size()) == magic.substr(0, text.size())) return "";
    return "cannot write record file '" + shown_name(path) +
           "': it is not a zolm record (its first line is " +
           quoted(text.substr(0, text.find_first_of("\r\n"))) +
           "), and only a record is written over; name another file";
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// A record's lines without their ends (LF or CR LF), and without the blank lines at
// its end. A last line without an end was cut off, unless only its LF is missing.
struct RecordLines {
    std::vector<std::string_view> lines;
    bool last_cut = false;
};

RecordLines record_lines(std::string_view text, ReplayTurn turn) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    RecordLines split;
    // No count of the lines first: a pass over the text with no turn in it.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
            split.last_cut = text.back() != '\r';
        }
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (turn != nullptr && split.lines.size() % kTurnKeys == 0) turn(0, text.size());
        split.lines.push_back(line);
        start = end + 1;
    }
    if (split.last_cut && is_blank(split.lines.back())) split.last_cut = false;
    if (!split.last_cut)
        while (!split.lines.empty() && is_blank(split.lines.back())) split.lines.pop_back();
    return split;
}

std::string not_a_record(std::string_view first_line) {
    return "not a zolm record file (its first line is " + quoted(first_line) +
           ", not \"zolm-record 1\")";
}

// Why the header's line `index` (0 to 2), cut off, refuses the record.
std::string cut_header_error(std::size_t index, std::string_view first_line) {
    const std::string_view start = "zolm-record 1";
    if (index == 0 && start.substr(0, first_line.size()) != first_line)
        return not_a_record(first_line);
    return "cut off in the middle (no line end)";
}

// "" when the header's line `index` (0 to 2) is right, its number then in `record`.
std::string header_error(std::size_t index, std::string_view line, Record& record) {
    const Words fields = words(line);
    if (index == 0) {
        if (fields.size() == 2 && fields[0] == kMagic && fields[1] != kVersion)
            return "record version " + quoted(fields[1]) +
                   " is not known (this zolm reads version 1)";
        return fields.size() == 2 && fields[0] == kMagic ? "" : not_a_record(line);
    }
    if (index == 1) {
        if (fields.size() == 2 && fields[0] == "seed" &&
            parse_number(fields[1], std::uint64_t{0}, UINT64_MAX, record.seed))
            return "";
        return "expected \"seed N\" with N from 0 to 18446744073709551615, found " + quoted(line);
    }
    if (fields.size() == 2 && fields[0] == "debug" &&
        parse_number(fields[1], INT32_MIN, INT32_MAX, record.debug_value))
        return "";
    return "expected \"debug N\" with N a 32-bit whole number, found " + quoted(line);
}

std::string expected_key(std::string_view line) {
    return "expected \"key C\" or \"key C C\" with codes 0 to 255, found " + quoted(line);
}

// Why `line`, a whole line after the header that is no key line, refuses the record.
std::string key_line_error(std::string_view line) {
    if (is_blank(line)) return "a blank line, and more lines follow it";
    return expected_key(line);
}

std::string cut_key_warning(std::size_t keys) {
    return "cut off in the middle (no line end) and left out; the replay ends after " +
           std::to_string(keys) + (keys == 1 ? " key" : " keys");
}

// Refused from its size before a byte is read: a huge file costs no time. One that
// grows while it is read is stopped at the limit all the same.
std::string too_large_error(const File& file, const std::string& path, std::string_view kind) {
    const std::optional<std::uint64_t> size = file.size();
    if (!size || *size <= kRecordLimit) return {};
    return "cannot read " + std::string(kind) + " file '" + shown_name(path) + "': " +
           std::to_string(*size) + " bytes, over 16 MiB, too large for a " + std::string(kind);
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

RecordRead parse_record(std::string_view text, const std::string& name, ReplayTurn turn) {
    return parse_record_as(text, "record file '" + shown_name(name) + "'", turn);
}

RecordRead parse_record_as(std::string_view text, const std::string& file, ReplayTurn turn) {
    RecordRead read;
    const RecordLines split = record_lines(text, turn);
    const std::vector<std::string_view>& lines = split.lines;
    std::string error = lines.empty() ? "empty, not a zolm record file" : "";
    std::size_t line_number = 1;  // of the error
    read.record.keys.reserve(lines.size());
    for (std::size_t i = 0; error.empty() && i < lines.size(); ++i) {
        line_number = i + 1;
        const bool cut = split.last_cut && i + 1 == lines.size();
        if (turn != nullptr && i % kTurnKeys == 0) turn(0, lines.size());
        KeyEvent key;
        if (i >= 3 && !cut && parse_key(words(lines[i]), key)) {
            read.record.keys.push_back(key);  // room reserved: nothing is called
            continue;
        }
        if (i < 3 && cut) error = cut_header_error(i, lines[0]);
        else if (i < 3) error = header_error(i, lines[i], read.record);
        else if (!cut) error = key_line_error(lines[i]);
        else if (!begins_key_line(lines[i]))
            error = expected_key(lines[i]) + " (and no line end)";
        else
            read.warning = file + ", line " + std::to_string(line_number) + ": " +
                           cut_key_warning(read.record.keys.size());
    }
    if (error.empty() && lines.size() < 3) {
        error = "missing: a record begins with three lines";
        line_number = lines.size() + 1;
    }
    if (!error.empty()) read.error = file + ", line " + std::to_string(line_number) + ": " + error;
    return read;
}

FileText read_game_file(const std::string& path, std::string_view kind) {
    FileText read;
    // A FIFO opens without waiting for a writer, and is then refused.
    SystemError error;
    File file = File::open_to_read(path, error);
    if (!file.is_open()) {
        read.error = system_error("cannot open", path, error, kind);
        return read;
    }
    read.error = regular_file_error(file, "cannot read", path, kind);
    if (read.error.empty()) read.error = too_large_error(file, path, kind);
    char chunk[1 << 16];  // few reads: in a page each goes out to JavaScript
    while (read.error.empty()) {
        const std::optional<std::size_t> n = file.read(chunk, sizeof chunk, error);
        if (!n) read.error = system_error("cannot read", path, error, kind);
        if (!n || *n == 0) break;
        read.text.append(chunk, *n);
        if (read.text.size() > kRecordLimit)
            read.error = "cannot read " + std::string(kind) + " file '" + shown_name(path) +
                         "': over 16 MiB, too large for a " + std::string(kind);
    }
    if (!read.error.empty()) read.text.clear();
    return read;
}

RecordRead read_record_file(const std::string& path, ReplayTurn turn) {
    const FileText file = read_game_file(path, "record");
    if (!file.error.empty()) {
        RecordRead read;
        read.error = file.error;
        return read;
    }
    return parse_record(file.text, path, turn);
}

RecordWriter::RecordWriter(const std::string& path, std::uint64_t seed,
                           std::int32_t debug_value)
    : path_(path), text_(record_header(seed, debug_value)) {
    error_ = open_file();
    if (!error_.empty()) return;
    write_all(text_);
    if (!error_.empty()) remove_own_file();
}

RecordWriter::~RecordWriter() = default;

// "" with `file_` open on the emptied regular file at `path_`: a new one, or a record.
std::string RecordWriter::open_file() {
    // Looked at before it is opened: opening a FIFO would wait for a reader, and a
    // device or someone's FIFO is not ours to write a record into.
    const std::optional<FileKind> kind = kind_at(path_);
    if (kind && *kind != FileKind::Regular) return not_regular("cannot write", path_, *kind);
    // Not emptied by opening: what is there is read first. Without waiting, for what
    // takes the file's place meanwhile.
    SystemError error;
    file_ = File::open_to_update(path_, error);
    if (!file_.is_open()) return system_error("cannot create", path_, error);
    std::string refusal = regular_file_error(file_, "cannot write", path_);
    if (refusal.empty()) refusal = not_a_record_error(file_, path_);
    if (refusal.empty() && !file_.truncate(error))
        refusal = system_error("cannot create", path_, error);
    if (!refusal.empty()) file_ = File();
    return refusal;
}

// A file that cannot hold the header is no record: it goes, unless something else
// has taken its name meanwhile.
void RecordWriter::remove_own_file() {
    if (file_.is_named(path_)) remove_file(path_);
    file_ = File();
}

void RecordWriter::write_key(const KeyEvent& key) {
    if (key.type != KeyEvent::Type::Key) return;
    const std::string line = record_key_line(key);
    text_ += line;
    write_all(line);
}

void RecordWriter::write_all(const std::string& text) {
    if (!error_.empty()) return;
    SystemError error;
    if (!file_.write_all(text, error)) error_ = system_error("cannot write", path_, error);
}

std::string RecordWriter::write_whole_elsewhere() const {
    // Beside the record, else in the temporary folder under the record's own name.
    const std::string places[] = {path_, in_folder(temporary_folder(), file_name_of(path_))};
    for (const std::string& place : places) {
        std::string name;
        SystemError error;
        File file = File::create_new(place, name, error);
        if (!file.is_open()) continue;
        const bool written = file.write_all(text_, error);
        if (file.close(error) && written) return name;
        remove_file(name);
    }
    return "";
}

}  // namespace zolm
