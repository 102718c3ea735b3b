/*
 * Implements the same file operations over Windows handles. Names are UTF-8 outside and are turned
 * to UTF-16 for each system call that takes one, by `wide` or by std::filesystem; texts from the
 * system come back through `utf8`. A File owns one handle, kept as an integer, and gives it up by
 * a move, by close or in its destructor. Questions about a path open it briefly without read or
 * write access, ask the handle, and close it again.
 */
#include "system/files.hpp"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <windows.h>

#include "system/utf16.hpp"

namespace zolm {

namespace {

// To be called straight after the failure, since a later system call may overwrite the thread's
// error number.
SystemError last_error() { return describe_error(static_cast<int>(GetLastError())); }

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Folders open too (for their kind); nothing is shared away from others.
HANDLE open(const std::string& path, DWORD access, DWORD disposition) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all. FILE_SHARE_DELETE
    // lets others rename or delete the file while it is open here.
    return CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

std::optional<FileKind> kind_of(HANDLE handle, SystemError& error) {
    const DWORD type = GetFileType(handle);
    // FILE_TYPE_UNKNOWN is also an honest answer for a valid handle; only the error number tells a
    // failure apart.
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        error = last_error();
        return std::nullopt;
    }
    if (type == FILE_TYPE_CHAR) return FileKind::CharacterDevice;
    // Windows reports sockets as pipes too, so they are Fifo here and FileKind::Socket is not
    // returned.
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

// The volume and the file's number on it, whatever the names.
bool identity(HANDLE handle, FILE_ID_INFO& id) {
    // The 128-bit number comes first, because on some file systems 64 bits do not tell files
    // apart.
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) return true;
    BY_HANDLE_FILE_INFORMATION information{};  // older systems: the 64-bit number
    if (!GetFileInformationByHandle(handle, &information)) return false;
    // Cleared so that the upper 8 of the 16 identifier bytes are zero: the copy below fills only
    // 8, and same_identity compares all 16.
    id = FILE_ID_INFO{};
    id.VolumeSerialNumber = information.dwVolumeSerialNumber;
    const DWORD parts[2] = {information.nFileIndexLow, information.nFileIndexHigh};
    std::memcpy(id.FileId.Identifier, parts, sizeof parts);
    return true;
}

bool identity(const std::string& path, FILE_ID_INFO& id) {
    // Access 0 asks for attributes only, so a file that may not be read can still be identified.
    const HANDLE handle = open(path, 0, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = identity(handle, id);
    CloseHandle(handle);
    return known;
}

bool same_identity(const FILE_ID_INFO& first, const FILE_ID_INFO& second) {
    // File numbers are unique only within a volume, so both parts must agree.
    return first.VolumeSerialNumber == second.VolumeSerialNumber &&
           std::memcmp(first.FileId.Identifier, second.FileId.Identifier,
                       sizeof first.FileId.Identifier) == 0;
}

// Six letters or digits, other ones at each call and in each process.
std::string unique_suffix() {
    // Seeded once per process: the tick count varies between runs, and the process id in the upper
    // half separates processes started in the same tick.
    static std::uint64_t state =
        GetTickCount64() ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32);
    // Steps the state on each call, wrapping at 64 bits, so a retry gets another name.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix = ".";
    // The low 16 bits are dropped because they repeat soonest in such a generator. The dot counts
    // towards the 7, leaving six letters drawn as base-62 digits, lowest first: bits of 63 give
    // 'b' (63 % 62 = 1), then 'b' for the 1 left over, then 'a' four times, so ".bbaaaa".
    for (std::uint64_t bits = state >> 16; suffix.size() < 7; bits /= kLetters.size())
        suffix += kLetters[bits % kLetters.size()];
    return suffix;
}

}  // namespace

// The first call only measures, the second fills. The length is passed explicitly, so no
// terminator is counted or written; an empty text measures 0 and gives an empty result.
std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// `length` counts UTF-16 units, not characters or bytes: "é" is one unit and becomes two bytes,
// which is why the size is measured first.
std::string utf8(const wchar_t* text, std::size_t length) {
    const int count = static_cast<int>(length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, count, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's words, without the line end and full stop they end with.
SystemError describe_error(int number) {
    wchar_t* words = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `words`, hence
    // the cast of a pointer to it. IGNORE_INSERTS leaves placeholders such as %1 as they are,
    // since no arguments are given for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(number), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text = length > 0 ? utf8(words, length) : "error " + std::to_string(number);
    // The buffer is ours to free once copied; when no text was found `words` is still null, which
    // LocalFree accepts.
    LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.'))
        text.pop_back();
    // A missing folder on the way counts as missing too, as ENOENT does on POSIX.
    const bool missing = number == ERROR_FILE_NOT_FOUND || number == ERROR_PATH_NOT_FOUND;
    return {number, text, missing};
}

// A pipe being closed, closed or no longer connected: each says its reader is gone.
bool is_broken_pipe(int number) {
    return number == ERROR_NO_DATA || number == ERROR_BROKEN_PIPE ||
           number == ERROR_PIPE_NOT_CONNECTED;
}

File File::open_to_read(const std::string& path, SystemError& error) {
    const HANDLE handle = open(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) error = last_error();
    // INVALID_HANDLE_VALUE is -1 as an integer, the same as kClosed, so a failed open gives a File
    // that is not open.
    return File(reinterpret_cast<std::intptr_t>(handle));
}

File File::open_to_update(const std::string& path, SystemError& error) {
    // OPEN_ALWAYS keeps an existing file's content. It sets an error number even when it succeeds
    // on such a file, so only the handle tells failure.
    const HANDLE handle = open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) error = last_error();
    return File(reinterpret_cast<std::intptr_t>(handle));
}

File File::create_new(const std::string& stem, std::string& name, SystemError& error) {
    // CREATE_NEW fails if the name is taken, so no existing file is ever opened here. Only that
    // failure is worth another suffix; others, such as a missing folder, end the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + unique_suffix();
        const HANDLE handle = open(name, GENERIC_WRITE, CREATE_NEW);
        if (handle != INVALID_HANDLE_VALUE) return File(reinterpret_cast<std::intptr_t>(handle));
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    error = last_error();
    return File();
}

File::~File() { release(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Closes the handle held so far before taking the other's; without the self-assignment
        // test it would close the one it keeps.
        release();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

void File::release() {
    if (is_open()) CloseHandle(handle_of(handle_));
    handle_ = kClosed;
}

bool File::close(SystemError& error) {
    const HANDLE handle = handle_of(handle_);
    // Forgotten first, so that the destructor does not close the same handle value a second time.
    handle_ = kClosed;
    if (CloseHandle(handle)) return true;
    error = last_error();
    return false;
}

std::optional<FileKind> File::kind(SystemError& error) const { return kind_of(handle_of(handle_), error); }

std::optional<std::uint64_t> File::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_of(handle_), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool File::is_named(const std::string& path) const {
    FILE_ID_INFO ours{}, named{};
    // The path is opened afresh, so this sees the file that bears the name now, while `ours` comes
    // from the open handle.
    return identity(handle_of(handle_), ours) && identity(path, named) &&
           same_identity(ours, named);
}

std::optional<std::size_t> File::read(char* buffer, std::size_t size, SystemError& error) {
    DWORD got = 0;
    if (ReadFile(handle_of(handle_), buffer, static_cast<DWORD>(size), &got, nullptr)) return got;
    const DWORD number = GetLastError();
    // For a reader a broken pipe means that the writer has closed its end: the end of the data,
    // not a failure.
    if (number == ERROR_BROKEN_PIPE || number == ERROR_HANDLE_EOF) return 0;
    error = describe_error(static_cast<int>(number));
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
        // Goes on after what was taken: if 4 of 10 bytes were written, the next round offers the
        // other 6. Empty input succeeds without a system call.
        bytes.remove_prefix(wrote);
    }
    return true;
}

bool File::truncate(SystemError& error) {
    const LARGE_INTEGER start{};
    // SetEndOfFile cuts at the current position, so the move to the start must come first; it also
    // puts the next write there.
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
    // Closed whether or not the kind was found, since this handle has no File to own it.
    CloseHandle(handle);
    return kind;
}

bool same_file(const std::string& a, const std::string& b) {
    FILE_ID_INFO first{}, second{};
    return identity(a, first) && identity(b, second) && same_identity(first, second);
}

// DeleteFileW does not remove folders, so a folder's path gives false.
bool remove_file(const std::string& path) { return DeleteFileW(wide(path).c_str()) != 0; }

// GetTempPath's, without the separator it ends with.
std::string temporary_folder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // When the buffer is too small, the length returned is the size needed, above MAX_PATH, and
    // the buffer must not be read; the current folder "." stands in.
    std::string name = length > 0 && length <= MAX_PATH ? utf8(folder, length) : ".";
    // "C:\Temp\" becomes "C:\Temp"; a name of one character is left alone, so a lone separator
    // does not become empty.
    if (name.size() > 1 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    return name;
}

namespace {

// UTF-8 names as the standard library's paths and back: it knows drives, both
// separators and the other forms of a Windows name.
std::filesystem::path path_of(const std::string& name) {
    // The char8_t string tells the path that its bytes are UTF-8; plain char would be read in the
    // system's code page.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string name_of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::string current_folder() {
    std::error_code error;
    // The overload with an error code reports a failure there instead of throwing.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : name_of(folder);
}

// "C:\saves\game.dat" gives "C:\saves", and a bare "game.dat" gives "".
std::string folder_of(const std::string& path) { return name_of(path_of(path).parent_path()); }

std::string file_name_of(const std::string& path) { return name_of(path_of(path).filename()); }

std::string in_folder(const std::string& folder, const std::string& name) {
    // The path operator drops the folder when the name is absolute: "C:\saves" with "D:\x.dat"
    // gives "D:\x.dat". A name with a root but no drive keeps the folder's drive, so "\x.dat"
    // gives "C:\x.dat".
    return name_of(path_of(folder) / path_of(name));
}

}  // namespace zolm
