/*
 * Implements the file operations over POSIX descriptors and the path helpers over plain text. A
 * File owns one descriptor: the open functions hand it over, moves pass it on, and close or the
 * destructor gives it up. Failures are taken from errno right after the call and returned as a
 * SystemError. Whether two names mean one file is decided by device and inode, never by comparing
 * the names.
 */
#include "system/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zolm {

namespace {

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

SystemError describe_error(int number) {
    return {number, std::strerror(number), number == ENOENT};
}

bool is_broken_pipe(int number) { return number == EPIPE; }

// Non-blocking: opening a FIFO must not wait for the other end.
File File::open_to_read(const std::string& path, SystemError& error) {
    // O_CLOEXEC keeps the descriptor from programs started later by exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) error = describe_error(errno);
    // A failed open returns -1, which is kClosed, so the File reports itself as not open.
    return File(fd);
}

File File::open_to_update(const std::string& path, SystemError& error) {
    // Without O_TRUNC the old content stays until truncate is called. The umask narrows 0666 for a
    // new file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) error = describe_error(errno);
    return File(fd);
}

File File::create_new(const std::string& stem, std::string& name, SystemError& error) {
    // mkstemp needs the six X at the end and overwrites them in `name` itself, so the caller gets
    // the real name. It creates the file for its owner alone.
    name = stem + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) error = describe_error(errno);
    return File(fd);
}

File::~File() { release(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak; the test for
        // self-assignment keeps that from closing the one being kept.
        release();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

void File::release() {
    // The result is dropped here, so a writer that must know whether its bytes arrived calls close
    // instead.
    if (is_open()) ::close(descriptor(handle_));
    handle_ = kClosed;
}

bool File::close(SystemError& error) {
    const int fd = descriptor(handle_);
    // Forgotten before the call, even if that fails: the number may soon belong to another file,
    // which the destructor would then close.
    handle_ = kClosed;
    if (::close(fd) == 0) return true;
    error = describe_error(errno);
    return false;
}

std::optional<FileKind> File::kind(SystemError& error) const {
    struct stat status {};
    if (::fstat(descriptor(handle_), &status) != 0) {
        error = describe_error(errno);
        return std::nullopt;
    }
    return kind_of(status.st_mode);
}

std::optional<std::uint64_t> File::size() const {
    struct stat status {};
    if (::fstat(descriptor(handle_), &status) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

// The same device and inode.
bool File::is_named(const std::string& path) const {
    struct stat ours {}, named {};
    // An inode number is not given out again while `ours` is open, so a replacement file at the
    // path cannot match. stat follows links, so a link to this file counts as its name.
    return ::fstat(descriptor(handle_), &ours) == 0 && ::stat(path.c_str(), &named) == 0 &&
           ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

std::optional<std::size_t> File::read(char* buffer, std::size_t size, SystemError& error) {
    for (;;) {
        const ssize_t n = ::read(descriptor(handle_), buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal came before any byte was read, so the read is simply tried again.
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;  // an empty pipe: nothing to read
        error = describe_error(errno);
        return std::nullopt;
    }
}

bool File::write_all(std::string_view bytes, SystemError& error) {
    return write_all_to(descriptor(handle_), bytes, error);
}

bool File::truncate(SystemError& error) {
    // ftruncate leaves the position alone. After 100 bytes written, the next write would start at
    // 100 and leave zeros before it, hence the seek.
    if (::ftruncate(descriptor(handle_), 0) == 0 && ::lseek(descriptor(handle_), 0, SEEK_SET) == 0)
        return true;
    error = describe_error(errno);
    return false;
}

std::optional<FileKind> kind_at(const std::string& path) {
    struct stat status {};
    // Follows links, so a link whose target is gone counts as nothing there.
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return kind_of(status.st_mode);
}

// The same device and inode, whatever the names.
bool same_file(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Removes a link itself, not its target.
bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    // A TMPDIR set to nothing counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Names taken apart as text, without std::filesystem (the browser's build stays small):
// a POSIX name is its bytes, its folders parted by '/'.
std::string current_folder() {
    std::string folder(PATH_MAX, '\0');
    // A folder name too long for the buffer fails as well and gives "".
    if (::getcwd(folder.data(), folder.size()) == nullptr) return "";
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // "/game" is in "/", since cutting at 0 would give "", the current folder; "a/b" is in "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name; "saves/" gives "".
std::string file_name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.starts_with('/')) return name;
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

}  // namespace zolm
