#pragma once
// The console calls for real, on the program's standard input and output: the
// Windows side of ConsoleApi. What ends the program without unwinding (the window
// closed, a crash) is heard here too, and runs the backend's way back first.
#include <memory>
#include <utility>

#include "windows/console_api.hpp"
#include "windows/console_backend.hpp"

namespace zolm {

class Win32Console : public ConsoleApi {
public:
    Win32Console();
    ~Win32Console() override;
    Win32Console(const Win32Console&) = delete;
    Win32Console& operator=(const Win32Console&) = delete;

    std::optional<std::uint32_t> input_mode() override;
    std::optional<std::uint32_t> output_mode() override;
    bool set_input_mode(std::uint32_t mode) override;
    bool set_output_mode(std::uint32_t mode) override;
    unsigned input_code_page() override;
    unsigned output_code_page() override;
    void set_input_code_page(unsigned code_page) override;
    void set_output_code_page(unsigned code_page) override;

    ConsoleView view() override;
    int write(std::string_view bytes) override;
    void write_cells(int x, int y, const std::vector<ConsoleCell>& cells) override;
    void clear(int x, int y, int columns, int rows, std::uint16_t attributes) override;
    void set_cursor(int x, int y) override;
    std::string title() override;
    void set_title(const std::string& title) override;

    Woken wait(int timeout_ms, bool watch_input) override;
    std::optional<std::vector<ConsoleInput>> read_console() override;
    InputBytes read_bytes() override;
    void discard_console_input() override;
    bool take_interrupt() override;
    void on_abrupt_end(std::function<void()> give_back) override;

    // Standard input that is no console, read ahead on a thread of its own so that a
    // wait can also end by time; shared with that thread, which may outlive us.
    struct PipeReader;

private:
    void* in_;
    void* out_;
    std::shared_ptr<PipeReader> reader_;
};

namespace detail {
struct RealConsole {
    Win32Console console;
};
}  // namespace detail

// The console backend on the real console, as main() puts it under the game.
class WindowsConsole : private detail::RealConsole, public ConsoleBackend {
public:
    explicit WindowsConsole(Output output, PanelFinder find_panel = {})
        : ConsoleBackend(console, output, std::move(find_panel)) {}
};

}  // namespace zolm
