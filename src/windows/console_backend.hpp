#pragma once
// The game in a Windows console: keys from the console's input records (or bytes
// from a pipe or a file), the picture as the renderer's escape sequences where the
// console reads them, and otherwise written into the console's own cells, only the
// changed ones. The console's modes and code pages are saved first and given back on
// every way out: the end, Ctrl-C, and (through ConsoleApi::on_abrupt_end) the window
// closed or a crash. Output that is no console gets the renderer's bytes unchanged;
// output that cannot be written ends the game at its next wait for a key.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ansi/input_backend.hpp"
#include "ansi/key_input.hpp"
#include "ansi/line_below.hpp"
#include "ansi/renderer.hpp"
#include "console/backend.hpp"
#include "lines/line_writer.hpp"
#include "windows/cell_writer.hpp"
#include "windows/console_api.hpp"
#include "windows/console_keys.hpp"

namespace zolm {

// The modes and code pages a console had, to be given back.
struct ConsoleModes {
    std::optional<std::uint32_t> input;   // when standard input is a console
    std::optional<std::uint32_t> output;  // when standard output is one
    unsigned input_code_page = 0;         // 0: no console to set it on
    unsigned output_code_page = 0;
};

class ConsoleBackend : public InputBackend {
public:
    enum class Output { Screen, Lines };
    // How the picture reaches the console: escape sequences, or its cells.
    enum class Drawing { Bytes, Cells };

    // `find_panel`: where a screen shows its panel, which the line mode says apart.
    ConsoleBackend(ConsoleApi& api, Output output, PanelFinder find_panel = {});
    ~ConsoleBackend() override;
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    void show(const Screen& screen) override;
    void discard_keys() override;
    void menu_shown(const MenuWait& wait) override;
    // On a console that shows the picture; its own title is given back at the end.
    void set_title(std::string_view title) override;
    // On row 26 when the window has it, as bytes or cells as the picture is drawn; in
    // the line mode, a line after the frame's.
    void set_line_below(std::string_view line) override { below_.set(line); }

    Drawing drawing() const { return cells_drawn_ ? Drawing::Cells : Drawing::Bytes; }
    // The system's error of the write that failed (the game then ended), or 0.
    int output_error() const { return output_error_; }

private:
    std::optional<KeyEvent> take_key(const Screen& screen) override;
    void wait_for_input(std::optional<std::chrono::milliseconds> limit) override;

    // Keys read ahead from a pipe and not yet asked for; beyond this many it waits.
    static constexpr std::size_t kMaxQueued = 4096;
    // While the window is too small it is measured again this often.
    static constexpr int kMeasureMs = 200;

    void enter(Output output, PanelFinder find_panel);
    bool take_escape_sequences();
    void give_back(bool abrupt);
    bool next_key(KeyEvent& key);
    void present(const Screen& screen);
    void measure();
    void show_notice();
    void draw_cells(const Screen& screen);
    void write_row_below(const std::string& text);
    std::uint16_t attributes(std::uint8_t color) const;
    void leave_screen();
    void read_input();
    void write_out(std::string_view bytes);
    void end_if_output_lost() const;

    ConsoleApi& api_;
    ConsoleModes saved_;
    std::atomic<bool> given_back_{true};
    KeyInput input_;
    ConsoleKeys console_keys_;
    Renderer renderer_;
    CellWriter cells_;
    std::optional<LineWriter> lines_;  // the line mode's, instead of the picture
    LineBelow below_;
    bool escapes_ = false;     // the console reads the renderer's escape sequences
    bool cells_drawn_ = false;  // the picture goes into the console's cells
    std::uint16_t base_attributes_ = 0x07;
    int origin_x_ = 0;  // where the picture's top-left cell is in the buffer
    int origin_y_ = 0;
    int columns_ = 0;   // the window, when standard output is a console
    int rows_ = 0;
    bool too_small_ = false;
    bool notice_shown_ = false;
    bool drawn_ = false;
    bool input_open_ = true;
    int output_error_ = 0;  // of the write that failed: nothing more is written
    std::optional<std::string> saved_title_;
};

}  // namespace zolm
