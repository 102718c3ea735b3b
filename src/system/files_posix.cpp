#include "system/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zolm {

namespace {

SystemError error_of(int number) {
    return {number, std::strerror(number), number == ENOENT};
}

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

// Non-blocking: opening a FIFO must not wait for the other end.
File File::open_to_read(const std::string& path, SystemError& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) error = error_of(errno);
    return File(fd);
}

File File::open_to_write(const std::string& path, SystemError& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) error = error_of(errno);
    return File(fd);
}

File::~File() { close(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

void File::close() {
    if (is_open()) ::close(descriptor(handle_));
    handle_ = kClosed;
}

std::optional<FileKind> File::kind(SystemError& error) const {
    struct stat status {};
    if (::fstat(descriptor(handle_), &status) != 0) {
        error = error_of(errno);
        return std::nullopt;
    }
    return kind_of(status.st_mode);
}

std::optional<std::size_t> File::read(char* buffer, std::size_t size, SystemError& error) {
    for (;;) {
        const ssize_t n = ::read(descriptor(handle_), buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;  // an empty pipe: nothing to read
        error = error_of(errno);
        return std::nullopt;
    }
}

bool File::write_all(std::string_view bytes, SystemError& error) {
    return write_all_to(descriptor(handle_), bytes, error);
}

bool File::truncate(SystemError& error) {
    if (::ftruncate(descriptor(handle_), 0) == 0) return true;
    error = error_of(errno);
    return false;
}

std::optional<FileKind> kind_at(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return kind_of(status.st_mode);
}

// The same device and inode, whatever the names.
bool same_file(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool is_terminal(int stream) { return ::isatty(stream) == 1; }

bool write_all_to(int fd, std::string_view bytes, SystemError& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = error_of(n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void use_binary_streams() {}

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace zolm
