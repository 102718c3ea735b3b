#pragma once
// The "debug" file: its first number, taken modulo 256, switches on the display
// of the hidden counts when it is 1. The file is mandatory.
#include <cstdint>
#include <string>
#include <string_view>

namespace zolm {

struct DebugFileResult {
    int error = 0;           // 0, or the run-time error number (the system's, or 106)
    std::int32_t value = 0;  // the first number, when error is 0
    const char* location = "";  // names the failed step in the error line
    std::string reason;      // the system's words for its error
    bool missing = false;    // there is no such file
};

// The first number of the file's bytes: blanks and control codes before it are
// skipped, code 26 ends the file, and the number runs to the next code <= 32.
DebugFileResult parse_debug_file(std::string_view bytes);

// Opens and reads the file at `path`.
DebugFileResult read_debug_file(const char* path);

// "Runtime error NNN at XXXX:XXXX."
std::string runtime_error_line(const DebugFileResult& result);

// For standard error after that line: what is wrong with the file at `path` and how to
// mend it, in words. A bare name is in the current folder, `folder` (or "" unknown).
std::string debug_file_advice(const DebugFileResult& result, const std::string& path,
                              const std::string& folder);

}  // namespace zolm
