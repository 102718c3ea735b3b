/*
 * Carries out the ConsoleApi calls as Win32 calls on the two standard handles taken at
 * construction. The constructor settles how input arrives: a console's records come through
 * read_console(), while a pipe or file is read by a detached thread and collected with
 * read_bytes(). wait() watches the control event together with the input source in use and tells
 * which one woke it. Reading is a separate step afterwards. Output goes either as bytes through
 * write() or as cells placed straight into the screen buffer.
 */
#include "windows/win32_console.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <windows.h>

#include "system/utf16.hpp"
#include "windows/win32_events.hpp"

namespace zolm {

namespace {

HANDLE handle(void* h) { return static_cast<HANDLE>(h); }

// Console coordinates are 16-bit, so a value past 32767 would turn negative here.
SHORT small(int value) { return static_cast<SHORT>(value); }

// GetConsoleMode fails on a handle that is no console, so an empty result also serves the
// constructor as the test for a pipe or file.
std::optional<std::uint32_t> mode_of(HANDLE h) {
    DWORD mode = 0;
    if (!GetConsoleMode(h, &mode)) return std::nullopt;
    return mode;
}

ConsoleInput input_of(const INPUT_RECORD& record) {
    ConsoleInput input;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) input.type = ConsoleInput::Type::WindowSize;
    // Event is a union: its KeyEvent may be read only once the type says key.
    if (record.EventType != KEY_EVENT) return input;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    input.type = ConsoleInput::Type::Key;
    input.key_down = key.bKeyDown != 0;
    input.repeat_count = key.wRepeatCount;
    input.virtual_key = key.wVirtualKeyCode;
    input.character = static_cast<char16_t>(key.uChar.UnicodeChar);
    input.control_keys = key.dwControlKeyState;
    return input;
}

}  // namespace

// Reads a chunk, hands it over, and reads the next once it was taken: no more is read
// ahead than one chunk. The event is set while there is something to take.
struct Win32Console::PipeReader {
    HANDLE input = nullptr;
    // Manual reset, so it stays set across waits until take() has emptied the buffer.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::mutex mutex;
    std::condition_variable taken;
    std::string bytes;
    bool ended = false;

    void run() {
        char buffer[4096];
        for (;;) {
            DWORD got = 0;
            // Read without the lock, so that take() never has to wait for a blocked ReadFile.
            const bool read = ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0;
            std::unique_lock<std::mutex> lock(mutex);
            if (read) bytes.append(buffer, got);
            else ended = true;  // the end, a broken pipe, or no input at all
            // Set under the same lock as the append; otherwise take() could empty the buffer in
            // between and leave the event set with nothing to fetch.
            SetEvent(ready);
            if (ended) return;
            taken.wait(lock, [this] { return bytes.empty(); });
        }
    }

    InputBytes take() {
        std::lock_guard<std::mutex> lock(mutex);
        InputBytes got{std::move(bytes), ended};
        // A moved-from string need not be empty, and run() waits for exactly that.
        bytes.clear();
        // After the end the event stays set, so later waits return at once and each take() reports
        // the end again.
        if (!ended) ResetEvent(ready);
        taken.notify_one();
        return got;
    }
};

Win32Console::Win32Console()
    : in_(GetStdHandle(STD_INPUT_HANDLE)), out_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    if (mode_of(handle(in_))) return;
    reader_ = std::make_shared<PipeReader>();
    // Must be set before the thread starts, as run() uses it at once. The lambda's own shared_ptr
    // keeps the reader alive after this object is gone.
    reader_->input = handle(in_);
    // Blocked in a read at the end, it goes with the process.
    std::thread([reader = reader_] { reader->run(); }).detach();
}

Win32Console::~Win32Console() = default;

std::optional<std::uint32_t> Win32Console::input_mode() { return mode_of(handle(in_)); }
std::optional<std::uint32_t> Win32Console::output_mode() { return mode_of(handle(out_)); }
bool Win32Console::set_input_mode(std::uint32_t mode) { return SetConsoleMode(handle(in_), mode) != 0; }
bool Win32Console::set_output_mode(std::uint32_t mode) { return SetConsoleMode(handle(out_), mode) != 0; }
// Code pages belong to the console, not to a handle or this object, so a changed one stays until
// it is set back.
unsigned Win32Console::input_code_page() { return GetConsoleCP(); }
unsigned Win32Console::output_code_page() { return GetConsoleOutputCP(); }
void Win32Console::set_input_code_page(unsigned code_page) { SetConsoleCP(code_page); }
void Win32Console::set_output_code_page(unsigned code_page) { SetConsoleOutputCP(code_page); }

ConsoleView Win32Console::view() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(handle(out_), &info)) return {};
    // The window's edges are inclusive: Left 0 and Right 79 make 80 columns. The cursor is given
    // in buffer coordinates, not relative to the window.
    return {info.srWindow.Left,
            info.srWindow.Top,
            info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1,
            info.dwCursorPosition.X,
            info.dwCursorPosition.Y,
            info.wAttributes};
}

// Returns 0 or the Win32 error code. A partial write goes on with the rest.
int Win32Console::write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD wrote = 0;
        if (!WriteFile(handle(out_), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr))
            return static_cast<int>(GetLastError());
        // Success without progress would otherwise loop for ever.
        if (wrote == 0) return ERROR_WRITE_FAULT;
        bytes.remove_prefix(wrote);
    }
    return 0;
}

void Win32Console::write_cells(int x, int y, const std::vector<ConsoleCell>& cells) {
    if (cells.empty()) return;
    std::vector<CHAR_INFO> row(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        row[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].ch);
        row[i].Attributes = cells[i].attributes;
    }
    // The region's edges are inclusive: 5 cells from x = 10 end at 14.
    const int last = x + static_cast<int>(cells.size()) - 1;
    SMALL_RECT region{small(x), small(y), small(last), small(y)};
    WriteConsoleOutputW(handle(out_), row.data(), COORD{small(static_cast<int>(cells.size())), 1},
                        COORD{0, 0}, &region);
}

void Win32Console::clear(int x, int y, int columns, int rows, std::uint16_t attributes) {
    // Row by row, because a fill longer than the row would run on into the next one. Characters
    // and attributes are filled separately.
    for (int row = y; row < y + rows; ++row) {
        DWORD done = 0;
        const COORD from{small(x), small(row)};
        FillConsoleOutputCharacterW(handle(out_), L' ', static_cast<DWORD>(columns), from, &done);
        FillConsoleOutputAttribute(handle(out_), attributes, static_cast<DWORD>(columns), from, &done);
    }
}

void Win32Console::set_cursor(int x, int y) {
    SetConsoleCursorPosition(handle(out_), COORD{small(x), small(y)});
}

std::string Win32Console::title() {
    wchar_t title[1024] = {};
    const DWORD length = GetConsoleTitleW(title, 1024);
    // The first call only measures the UTF-8 length, the second converts into a string of that
    // size.
    const int size = WideCharToMultiByte(CP_UTF8, 0, title, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, title, static_cast<int>(length), out.data(), size, nullptr,
                        nullptr);
    return out;
}

void Win32Console::set_title(const std::string& title) { SetConsoleTitleW(wide(title).c_str()); }

ConsoleApi::Woken Win32Console::wait(int timeout_ms, bool watch_input) {
    // The control event comes first because the lowest signalled index is reported: an interrupt
    // wins over waiting input.
    HANDLE handles[2] = {handle(control_event()), nullptr};
    DWORD count = 1;
    if (watch_input) handles[count++] = reader_ ? reader_->ready : handle(in_);
    const DWORD woken = WaitForMultipleObjects(count, handles, FALSE,
                                               timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
    if (woken == WAIT_OBJECT_0) return Woken::Signal;
    if (woken == WAIT_TIMEOUT) return Woken::Timeout;
    return Woken::Input;  // or a handle that cannot be waited on: reading it says so
}

std::optional<std::vector<ConsoleInput>> Win32Console::read_console() {
    DWORD pending = 0;
    if (!GetNumberOfConsoleInputEvents(handle(in_), &pending)) return std::nullopt;
    std::vector<ConsoleInput> inputs;
    // ReadConsoleInputW would block on an empty queue. An empty list thus means nothing yet, and
    // nullopt a failed call.
    if (pending == 0) return inputs;
    INPUT_RECORD records[64];
    DWORD got = 0;
    // At most 64 records a call: of 100 pending, 36 stay queued and keep the handle signalled for
    // the next wait.
    if (!ReadConsoleInputW(handle(in_), records, std::min<DWORD>(pending, 64), &got))
        return std::nullopt;
    for (DWORD i = 0; i < got; ++i) inputs.push_back(input_of(records[i]));
    return inputs;
}

// On a console there is no reader, and the byte stream counts as ended.
InputBytes Win32Console::read_bytes() { return reader_ ? reader_->take() : InputBytes{"", true}; }

void Win32Console::discard_console_input() { FlushConsoleInputBuffer(handle(in_)); }

bool Win32Console::take_interrupt() { return take_control_interrupt(); }

void Win32Console::on_abrupt_end(std::function<void()> give_back) {
    run_on_abrupt_end(std::move(give_back));
}

}  // namespace zolm
