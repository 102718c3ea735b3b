#pragma once
// A recorded game: the seed, the number of the "debug" file and every key typed.
// The file is text, one line each, written as the game goes:
//
//     zolm-record 1
//     seed 215
//     debug 0
//     key 120          a key of one code
//     key 0 80         an extended key: 0 and its scan code
//
// Read back leniently where the file is still whole in meaning: CR LF line ends,
// a leading byte-order mark, blank lines at the end, and a last key line cut off
// by a crash (left out, with a warning). Anything else that is wrong refuses it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.hpp"
#include "system/files.hpp"

namespace zolm {

struct Record {
    std::uint64_t seed = 0;
    std::int32_t debug_value = 0;
    std::vector<KeyEvent> keys;  // key presses only: Ctrl-C and signals are not recorded
};

struct RecordRead {
    Record record;
    std::string error;    // empty when the record was read
    std::string warning;  // what was left out of a record that was read, or empty
};

// The longest game is a few thousand keys; this keeps a wrong file or link from
// filling memory.
inline constexpr std::size_t kRecordLimit = 16 << 20;

// Turns for a page while a long record is read or played for it: `turn`, when given, is
// called every kTurnKeys keys (or lines read) with how many keys are played of how
// many (none while it is read), and may take a turn there.
using ReplayTurn = void (*)(std::size_t played, std::size_t total);
inline constexpr std::size_t kTurnKeys = 256;
inline void offer_turn(ReplayTurn turn, std::size_t played, std::size_t total) {
    if (turn != nullptr && played % kTurnKeys == 0) turn(played, total);
}

// The first three lines, and the line of one key press.
std::string record_header(std::uint64_t seed, std::int32_t debug_value);
std::string record_key_line(const KeyEvent& key);

// The whole text of a record file; `name` names it in the error.
RecordRead parse_record(std::string_view text, const std::string& name, ReplayTurn turn = nullptr);
// The same, the record named in the errors by `what` ("the record in link '...'").
RecordRead parse_record_as(std::string_view text, const std::string& what,
                           ReplayTurn turn = nullptr);

// A file of `kind` ("record", "board") read whole, as every file that holds a game or
// names some is read: only a regular file, opened so that a FIFO cannot make it wait,
// and none over kRecordLimit. `error` says why not, naming it "KIND file 'PATH'".
struct FileText {
    std::string text;
    std::string error;
};
FileText read_game_file(const std::string& path, std::string_view kind);
RecordRead read_record_file(const std::string& path, ReplayTurn turn = nullptr);

// A record file being written: the header when it is created, then one write per key,
// so that a crash or Ctrl-C keeps every key typed so far. The whole record is kept in
// memory as well: after a write error (a full disk, a file too large) the game goes on
// with every key kept, for `write_whole_elsewhere` at its end.
class RecordWriter {
public:
    // Creates the regular file at `path`, or empties the record there, and writes the
    // header; `error` says why not. Anything else at `path` (a FIFO, a device, a
    // directory, a file that is not a record) is left as it is, and a file that cannot
    // take the header is removed.
    RecordWriter(const std::string& path, std::uint64_t seed, std::int32_t debug_value);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void write_key(const KeyEvent& key);
    // Empty while every write has worked; otherwise says what failed. After a
    // failure nothing more is written to the file, and the keys are kept in `text`.
    const std::string& error() const { return error_; }
    // The whole record: every key given, whether the file took it or not.
    const std::string& text() const { return text_; }
    // Writes `text` to a new file beside the record file, else in the temporary folder
    // (on POSIX $TMPDIR or /tmp); that file's name, or empty when none could take it.
    std::string write_whole_elsewhere() const;

private:
    std::string open_file();
    void remove_own_file();
    void write_all(const std::string& text);

    std::string path_;
    std::string text_;
    File file_;
    std::string error_;
};

}  // namespace zolm
