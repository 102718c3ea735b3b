/*
 * Runs one input through the debug file parser twice, from memory and then from a file on disk,
 * and demands the same answer both times. The in-memory result is checked first, so a wrong code
 * or a malformed error line is reported before the disk is touched. The scratch file is made on
 * first use, then emptied and refilled for each input; writer and reader both find it through
 * scratch_path().
 */
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "app/debug_file.hpp"
#include "checks.hpp"

namespace zolm::fuzz {

namespace {

// One scratch file per process, removed at exit.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zolm-debug-XXXXXX";
        // mkstemp writes the real name over the X's in path itself; only the name is kept, since
        // every write opens the file anew.
        const int fd = ::mkstemp(path.data());
        if (fd >= 0) ::close(fd);
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};

const std::string& scratch_path() {
    static const ScratchFile file;
    return file.path;
}

bool write_scratch(Bytes bytes) {
    // O_TRUNC drops the previous input, or a shorter one would keep the tail of a longer one.
    const int fd = ::open(scratch_path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from done; an empty input skips
    // it and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == bytes.size();
}

// "Runtime error NNN at XXXX:XXXX."
bool well_formed_error_line(const std::string& line) {
    const std::string_view pattern = "Runtime error ddd at hhhh:hhhh.";
    if (line.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto ch = static_cast<unsigned char>(line[i]);
        // A 'd' in the pattern takes a digit and an 'h' an upper-case hex digit; the rest must
        // match exactly, so "0001:00AF" passes and "0001:00af" does not.
        const bool ok = pattern[i] == 'd'   ? std::isdigit(ch) != 0
                        : pattern[i] == 'h' ? std::isxdigit(ch) != 0 && std::islower(ch) == 0
                                            : line[i] == pattern[i];
        if (!ok) return false;
    }
    return true;
}

std::string describe(const DebugFileResult& r) {
    return "error " + std::to_string(r.error) + ", value " + std::to_string(r.value);
}

}  // namespace

std::string check_debug_file(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const DebugFileResult parsed = parse_debug_file(text);
    if (parsed.error != 0 && parsed.error != 106)
        return "parsing gave " + describe(parsed) + ": only 0 or 106 can come from the bytes";
    if (parsed.error != 0 && !well_formed_error_line(runtime_error_line(parsed)))
        return "bad error line \"" + runtime_error_line(parsed) + "\"";

    if (!write_scratch(bytes)) return "cannot write the scratch file " + scratch_path();
    const DebugFileResult read = read_debug_file(scratch_path().c_str());
    if (read.error != parsed.error || read.value != parsed.value)
        return "reading the file gave " + describe(read) + ", parsing its bytes " +
               describe(parsed);
    return "";
}

}  // namespace zolm::fuzz
