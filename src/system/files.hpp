#pragma once
// Files and the standard streams as the program shell uses them. One header, two
// sides: files_posix.cpp and streams_posix.cpp for POSIX systems (and the browser's),
// files_windows.cpp and streams_windows.cpp for Windows; the build takes its system's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolm {

// A call that failed: the system's number for it (errno, or a Windows error code)
// and the system's words for it.
struct SystemError {
    int number = 0;
    std::string text;
    bool missing = false;  // no such file
};

// The error of the system's `number`, with its words.
SystemError describe_error(int number);

// Whether the system's `number` says that the reader of a pipe has gone.
bool is_broken_pipe(int number);

enum class FileKind { Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

// An open file, closed with this object. Paths are UTF-8.
class File {
public:
    // Neither open waits: a FIFO without a writer or reader opens at once or fails.
    static File open_to_read(const std::string& path, SystemError& error);
    // To be read and written; created when missing, never emptied by opening.
    static File open_to_update(const std::string& path, SystemError& error);
    // A file that did not exist: `stem` and a suffix of the system's choosing, the
    // whole name in `name`.
    static File create_new(const std::string& stem, std::string& name, SystemError& error);

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return handle_ != kClosed; }
    std::optional<FileKind> kind(SystemError& error) const;
    // Its size in bytes as it stands; nullopt when the system does not say.
    std::optional<std::uint64_t> size() const;
    // Whether `path` names this very file (not another put in its place).
    bool is_named(const std::string& path) const;
    // Some bytes into `buffer`: how many; 0 at the end, and from a pipe that has none
    // yet; nullopt when the read failed.
    std::optional<std::size_t> read(char* buffer, std::size_t size, SystemError& error);
    bool write_all(std::string_view bytes, SystemError& error);
    // To no bytes at all; the next write goes to its start.
    bool truncate(SystemError& error);
    // Closed now: false when the system says the bytes written did not all arrive.
    bool close(SystemError& error);

private:
    static constexpr std::intptr_t kClosed = -1;
    explicit File(std::intptr_t handle) : handle_(handle) {}
    void release();

    std::intptr_t handle_ = kClosed;  // a descriptor, or a Windows HANDLE
};

// What is at `path`, looked at without opening it for reading or writing; nullopt
// when nothing is there or it cannot be looked at.
std::optional<FileKind> kind_at(const std::string& path);

// Whether both paths name one file, whatever the names (links to it included).
bool same_file(const std::string& a, const std::string& b);

// Removes the file at `path`: false when it could not.
bool remove_file(const std::string& path);

// The folder for temporary files: $TMPDIR or /tmp on POSIX, the user's temporary
// folder on Windows.
std::string temporary_folder();

// The folder the program stands in; empty when it cannot be named (removed while we
// stand in it).
std::string current_folder();

// The folder that `path` names its file in ("" for the current one), and the file's
// own name within it.
std::string folder_of(const std::string& path);
std::string file_name_of(const std::string& path);

// The file `name` as found from `folder`: `name` itself when it is absolute.
std::string in_folder(const std::string& folder, const std::string& name);

// The standard streams by their descriptors.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// Whether the stream is a terminal (on Windows: a console), where a screen is drawn
// in place and keys are typed.
bool is_terminal(int stream);

// All of `bytes` to descriptor `fd`, however the system splits the writes.
bool write_all_to(int fd, std::string_view bytes, SystemError& error);

// The standard streams carry bytes as they are: no line end is changed on the way
// (Windows would write CR LF for LF). The program's arguments as UTF-8, whatever the
// system's code page.
void use_binary_streams();
std::vector<std::string> program_arguments(int argc, char** argv);

// A file grown past its limit (ulimit -f) fails its write, which the program answers,
// rather than killing the program by a signal (POSIX's SIGXFSZ; Windows has none).
void answer_file_size_limit();

// A standard stream the caller closed is opened on the null device (/dev/null, NUL):
// no file the program opens then takes its place, and a game plays without it.
void open_closed_standard_streams();

}  // namespace zolm
