#include "system/files.hpp"

#include <fcntl.h>
#include <io.h>

#include <cwchar>

#include <windows.h>
#include <shellapi.h>

#include "system/utf16.hpp"

namespace zolm {

namespace {

constexpr DWORD kStandardHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

// The system's own: the C library would stop the program over a descriptor it has
// not opened.
HANDLE standard_handle(int fd) {
    return fd >= kStandardInput && fd <= kStandardError ? GetStdHandle(kStandardHandles[fd])
                                                        : INVALID_HANDLE_VALUE;
}

// No handle at all, or one the system no longer knows. The C library opens its
// descriptors 0 to 2 on these handles, and so has none where they are closed.
bool is_closed(int fd) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
    SetLastError(NO_ERROR);
    return GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() == ERROR_INVALID_HANDLE;
}

// The C library's descriptor `fd` on a handle of its own to `handle`, in binary mode.
void attach(int fd, HANDLE handle) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return;
    const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(copy),
                                       _O_BINARY | (fd == kStandardInput ? _O_RDONLY : _O_WRONLY));
    if (opened < 0) {
        CloseHandle(copy);
    } else if (opened != fd) {
        _dup2(opened, fd);
        _close(opened);
    }
}

}  // namespace

// A console, that is: the NUL device is a character device too, but no terminal.
bool is_terminal(int stream) {
    DWORD mode = 0;
    return GetConsoleMode(standard_handle(stream), &mode) != 0;
}

bool write_all_to(int fd, std::string_view bytes, SystemError& error) {
    const HANDLE handle = standard_handle(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        error = describe_error(ERROR_INVALID_HANDLE);
        return false;
    }
    while (!bytes.empty()) {
        DWORD wrote = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
            wrote == 0) {
            error = describe_error(static_cast<int>(GetLastError()));
            return false;
        }
        bytes.remove_prefix(wrote);
    }
    return true;
}

// Only on the streams there are: the C library stops a program over a closed one.
void use_binary_streams() {
    for (int fd = kStandardInput; fd <= kStandardError; ++fd)
        if (!is_closed(fd)) _setmode(fd, _O_BINARY);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_arguments == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8(wide_arguments[i], std::wcslen(wide_arguments[i])));
    LocalFree(wide_arguments);
    return arguments;
}

// No file-size signal to answer: a write past a quota fails as any other.
void answer_file_size_limit() {}

// The system's standard handle and the C library's descriptor both, as the console
// backend takes the one and the messages go through the other.
void open_closed_standard_streams() {
    for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
        if (!is_closed(fd)) continue;
        const DWORD access = fd == kStandardInput ? GENERIC_READ : GENERIC_WRITE;
        const HANDLE null = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (null == INVALID_HANDLE_VALUE) continue;
        SetStdHandle(kStandardHandles[fd], null);
        attach(fd, null);
    }
}

}  // namespace zolm
