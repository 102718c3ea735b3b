#include "ansi/line_below.hpp"

namespace zolm {

namespace {

// Saves the cursor and colour, goes to the row, writes in the terminal's own colour.
std::string on_the_row(const std::string& text) {
    return "\x1b" "7\x1b[" + std::to_string(LineBelow::kRow) + "H\x1b[m" + text + "\x1b[K\x1b" "8";
}

}  // namespace

void LineBelow::set(std::string_view text) {
    text_.clear();
    for (const char ch : text) text_ += ch >= 0x20 && ch < 0x7F ? ch : '?';
}

void LineBelow::written(std::string_view bytes) {
    // ESC [ J and ESC [ 0 J erase from the cursor on, ESC [ 2 J everything.
    for (const std::string_view erase : {"\x1b[J", "\x1b[0J", "\x1b[2J"})
        if (bytes.find(erase) != std::string_view::npos) shown_.clear();
}

std::optional<std::string> LineBelow::change(int rows) {
    const std::string row = text_.substr(0, kColumns);
    if (rows < kRow || row == shown_) return std::nullopt;
    shown_ = row;
    return row;
}

std::optional<std::string> LineBelow::blanking() {
    if (shown_.empty()) return std::nullopt;
    shown_.clear();
    return "";
}

std::string LineBelow::draw(int rows) {
    const std::optional<std::string> row = change(rows);
    return row ? on_the_row(*row) : "";
}

std::string LineBelow::erase() {
    return blanking() ? on_the_row("") : "";
}

std::string LineBelow::said() {
    if (text_ == shown_) return "";
    shown_ = text_;
    return shown_.empty() ? "" : shown_ + "\n\n";
}

}  // namespace zolm
