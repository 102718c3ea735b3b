/*
 * Keeps the standard streams usable: whole writes, signal-free failure at a size limit, and no
 * closed descriptor among 0 to 2.
 */
#include "system/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zolm {

bool is_terminal(int stream) { return ::isatty(stream) == 1; }

bool write_all_to(int fd, std::string_view bytes, SystemError& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so EIO stands in for it.
        if (n <= 0) {
            error = describe_error(n < 0 ? errno : EIO);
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

// Ignored, SIGXFSZ no longer kills the process: the write fails with EFBIG, which write_all_to
// reports.
void answer_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

void open_closed_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, so going upwards it normally lands on `fd` itself.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

}  // namespace zolm
