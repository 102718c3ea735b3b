#pragma once
// The calls of the Windows console API that the console backend makes, behind one
// seam: Win32Console makes them for real, a test double records them. Positions are
// the screen buffer's, 0-based, as the API counts them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"
#include "windows/console_keys.hpp"

namespace zolm {

// The Windows API's numbers for the console modes the backend sets.
namespace console_mode {
inline constexpr std::uint32_t kProcessedInput = 0x0001;
inline constexpr std::uint32_t kLineInput = 0x0002;
inline constexpr std::uint32_t kEchoInput = 0x0004;
inline constexpr std::uint32_t kWindowInput = 0x0008;
inline constexpr std::uint32_t kProcessedOutput = 0x0001;
inline constexpr std::uint32_t kVirtualTerminalProcessing = 0x0004;
inline constexpr std::uint32_t kDisableNewlineAutoReturn = 0x0008;
inline constexpr unsigned kUtf8CodePage = 65001;
}  // namespace console_mode

// The console's visible window in its screen buffer, the cursor, and the colours in
// force (the background in the high four bits).
struct ConsoleView {
    int left = 0;
    int top = 0;
    int columns = kColumns;
    int rows = kRows;
    int cursor_x = 0;
    int cursor_y = 0;
    std::uint16_t attributes = 0x07;
};

struct ConsoleCell {
    char16_t ch = u' ';
    std::uint16_t attributes = 0x07;
};

// What came from standard input when it is not a console: the bytes that arrived
// (perhaps none) and whether it has ended.
struct InputBytes {
    std::string bytes;
    bool ended = false;
};

class ConsoleApi {
public:
    enum class Woken { Input, Signal, Timeout };

    virtual ~ConsoleApi() = default;

    // Modes of the standard input and output; nullopt when that one is no console.
    virtual std::optional<std::uint32_t> input_mode() = 0;
    virtual std::optional<std::uint32_t> output_mode() = 0;
    virtual bool set_input_mode(std::uint32_t mode) = 0;
    virtual bool set_output_mode(std::uint32_t mode) = 0;
    // 0 when the program has no console at all.
    virtual unsigned input_code_page() = 0;
    virtual unsigned output_code_page() = 0;
    virtual void set_input_code_page(unsigned code_page) = 0;
    virtual void set_output_code_page(unsigned code_page) = 0;

    virtual ConsoleView view() = 0;
    // All of `bytes` to standard output, console or not: 0, or the system's error.
    virtual int write(std::string_view bytes) = 0;
    // One row's cells from (x, y) on.
    virtual void write_cells(int x, int y, const std::vector<ConsoleCell>& cells) = 0;
    // Blanks in `attributes` over `columns` x `rows` cells from (x, y).
    virtual void clear(int x, int y, int columns, int rows, std::uint16_t attributes) = 0;
    virtual void set_cursor(int x, int y) = 0;
    virtual std::string title() = 0;  // UTF-8
    virtual void set_title(const std::string& title) = 0;

    // Until standard input has something (when `watch_input`), a console control
    // event came, or `timeout_ms` passed (-1: no limit).
    virtual Woken wait(int timeout_ms, bool watch_input) = 0;
    // The console's pending input records, without waiting; nullopt once the console
    // cannot be read any more.
    virtual std::optional<std::vector<ConsoleInput>> read_console() = 0;
    virtual InputBytes read_bytes() = 0;
    virtual void discard_console_input() = 0;
    // Whether Ctrl+Break (or Ctrl-C, where the console makes it an event) came since
    // the last call.
    virtual bool take_interrupt() = 0;

    // Where the program ends without unwinding (the window closed, a crash), runs
    // `give_back` first, once; an empty function disarms it.
    virtual void on_abrupt_end(std::function<void()> give_back) = 0;
};

}  // namespace zolm
