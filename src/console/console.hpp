#pragma once
// The console every screen is drawn on: an 80x25 model with the wrap and scroll
// rules of a text-mode console, and the key reader. Nothing here does I/O; the
// attached Backend shows the model before each wait for a key.
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace zolm {

class Console {
public:
    void attach(Backend* backend) { backend_ = backend; }
    void reset();  // a fresh console in the terminal's default colour

    void clear_screen();
    void goto_xy(int column, int row);
    void set_text_color(int color);
    void write_text(std::string_view text);
    void write_char(char ch);
    void write_integer(std::int64_t value);
    void write_real(double value, int width, int decimals);
    void end_line();
    std::uint8_t read_key();
    // The selector's read_key: the backend is told of the menu before it waits.
    std::uint8_t read_key(const MenuWait& menu);
    void show();  // pushes the model to the backend without waiting
    // The model as a wait left it (no half-read key then), put back: a game resumed
    // where it was saved.
    void restore(const Screen& screen, std::uint8_t color);

    const Screen& screen() const { return screen_; }
    std::uint8_t text_color() const { return color_; }

private:
    void scroll_up();
    std::uint8_t next_key(const MenuWait* menu);

    Screen screen_{};
    std::uint8_t color_ = kDefaultColor;
    std::optional<std::uint8_t> pending_scan_;
    Backend* backend_ = nullptr;
};

Console& console();

// The operations the game routines call, all on the one console.
inline void clear_screen() { console().clear_screen(); }
inline void goto_xy(int column, int row) { console().goto_xy(column, row); }
inline void set_text_color(int color) { console().set_text_color(color); }
inline void write_text(std::string_view text) { console().write_text(text); }
inline void write_char(char ch) { console().write_char(ch); }
inline void write_integer(std::int64_t value) { console().write_integer(value); }
inline void write_real(double value, int width, int decimals) {
    console().write_real(value, width, decimals);
}
inline void end_line() { console().end_line(); }
inline std::uint8_t read_key() { return console().read_key(); }

}  // namespace zolm
