#include "system/files.hpp"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <cstring>
#include <cwchar>

#include <windows.h>
#include <shellapi.h>

namespace zolm {

namespace {

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's words for `number`, without the line end and full stop it ends with.
SystemError error_of(DWORD number) {
    wchar_t* words = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, number, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text = length > 0 ? utf8(words, static_cast<int>(length))
                                  : "error " + std::to_string(number);
    LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.'))
        text.pop_back();
    const bool missing = number == ERROR_FILE_NOT_FOUND || number == ERROR_PATH_NOT_FOUND;
    return {static_cast<int>(number), text, missing};
}

SystemError last_error() { return error_of(GetLastError()); }

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Folders open too (for their kind); nothing is shared away from others.
HANDLE open(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

std::optional<FileKind> kind_of(HANDLE handle, SystemError& error) {
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        error = last_error();
        return std::nullopt;
    }
    if (type == FILE_TYPE_CHAR) return FileKind::CharacterDevice;
    if (type == FILE_TYPE_PIPE) return FileKind::Fifo;
    if (type != FILE_TYPE_DISK) return FileKind::Other;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        error = last_error();
        return std::nullopt;
    }
    return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Directory
                                                                          : FileKind::Regular;
}

HANDLE standard_handle(int fd) {
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The volume and the file's number on it, whatever the names.
bool identity(const std::string& path, FILE_ID_INFO& id) {
    const HANDLE handle = open(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != 0;
    if (!known) {  // older systems: the 64-bit number
        BY_HANDLE_FILE_INFORMATION information{};
        known = GetFileInformationByHandle(handle, &information) != 0;
        id = FILE_ID_INFO{};
        id.VolumeSerialNumber = information.dwVolumeSerialNumber;
        const DWORD parts[2] = {information.nFileIndexLow, information.nFileIndexHigh};
        std::memcpy(id.FileId.Identifier, parts, sizeof parts);
    }
    CloseHandle(handle);
    return known;
}

}  // namespace

File File::open_to_read(const std::string& path, SystemError& error) {
    const HANDLE handle = open(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) error = last_error();
    return File(reinterpret_cast<std::intptr_t>(handle));
}

File File::open_to_write(const std::string& path, SystemError& error) {
    const HANDLE handle = open(path, GENERIC_WRITE, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) error = last_error();
    return File(reinterpret_cast<std::intptr_t>(handle));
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
    if (is_open()) CloseHandle(handle_of(handle_));
    handle_ = kClosed;
}

std::optional<FileKind> File::kind(SystemError& error) const { return kind_of(handle_of(handle_), error); }

std::optional<std::size_t> File::read(char* buffer, std::size_t size, SystemError& error) {
    DWORD got = 0;
    if (ReadFile(handle_of(handle_), buffer, static_cast<DWORD>(size), &got, nullptr)) return got;
    const DWORD number = GetLastError();
    if (number == ERROR_BROKEN_PIPE || number == ERROR_HANDLE_EOF) return 0;
    error = error_of(number);
    return std::nullopt;
}

bool File::write_all(std::string_view bytes, SystemError& error) {
    while (!bytes.empty()) {
        DWORD wrote = 0;
        if (!WriteFile(handle_of(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                       nullptr)) {
            error = last_error();
            return false;
        }
        bytes.remove_prefix(wrote);
    }
    return true;
}

bool File::truncate(SystemError& error) {
    const LARGE_INTEGER start{};
    if (SetFilePointerEx(handle_of(handle_), start, nullptr, FILE_BEGIN) &&
        SetEndOfFile(handle_of(handle_)))
        return true;
    error = last_error();
    return false;
}

std::optional<FileKind> kind_at(const std::string& path) {
    const HANDLE handle = open(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    SystemError ignored;
    const std::optional<FileKind> kind = kind_of(handle, ignored);
    CloseHandle(handle);
    return kind;
}

bool same_file(const std::string& a, const std::string& b) {
    FILE_ID_INFO first{}, second{};
    return identity(a, first) && identity(b, second) &&
           first.VolumeSerialNumber == second.VolumeSerialNumber &&
           std::memcmp(first.FileId.Identifier, second.FileId.Identifier,
                       sizeof first.FileId.Identifier) == 0;
}

// A console, that is: the NUL device is a character device too, but no terminal.
bool is_terminal(int stream) {
    DWORD mode = 0;
    return GetConsoleMode(standard_handle(stream), &mode) != 0;
}

bool write_all_to(int fd, std::string_view bytes, SystemError& error) {
    const HANDLE handle = standard_handle(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        error = error_of(ERROR_INVALID_HANDLE);
        return false;
    }
    while (!bytes.empty()) {
        DWORD wrote = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
            wrote == 0) {
            error = last_error();
            return false;
        }
        bytes.remove_prefix(wrote);
    }
    return true;
}

void use_binary_streams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide_arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_arguments == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8(wide_arguments[i], static_cast<int>(std::wcslen(wide_arguments[i]))));
    LocalFree(wide_arguments);
    return arguments;
}

}  // namespace zolm
