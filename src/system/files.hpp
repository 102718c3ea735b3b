#pragma once
// Files and the standard streams as the program shell uses them. One header, two
// sides: files_posix.cpp for POSIX systems (and the browser's), files_windows.cpp
// for Windows; the build takes the one of its system.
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

enum class FileKind { Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

// An open file, closed with this object. Paths are UTF-8.
class File {
public:
    // Neither open waits: a FIFO without a writer or reader opens at once or fails.
    static File open_to_read(const std::string& path, SystemError& error);
    // Created when missing; never emptied by opening.
    static File open_to_write(const std::string& path, SystemError& error);

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return handle_ != kClosed; }
    std::optional<FileKind> kind(SystemError& error) const;
    // Some bytes into `buffer`: how many; 0 at the end, and from a pipe that has none
    // yet; nullopt when the read failed.
    std::optional<std::size_t> read(char* buffer, std::size_t size, SystemError& error);
    bool write_all(std::string_view bytes, SystemError& error);
    bool truncate(SystemError& error);  // to no bytes at all

private:
    static constexpr std::intptr_t kClosed = -1;
    explicit File(std::intptr_t handle) : handle_(handle) {}
    void close();

    std::intptr_t handle_ = kClosed;  // a descriptor, or a Windows HANDLE
};

// What is at `path`, looked at without opening it for reading or writing; nullopt
// when nothing is there or it cannot be looked at.
std::optional<FileKind> kind_at(const std::string& path);

// Whether both paths name one file, whatever the names (links to it included).
bool same_file(const std::string& a, const std::string& b);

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

}  // namespace zolm
