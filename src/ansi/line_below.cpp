#include "ansi/line_below.hpp"

#include "console/screen.hpp"

namespace zolm {

namespace {

constexpr int kRow = kRows + 1;

// Saves the cursor and colour, goes to the row, writes in the terminal's own colour.
std::string on_the_row(const std::string& text) {
    return "\x1b" "7\x1b[" + std::to_string(kRow) + "H\x1b[m" + text + "\x1b[K\x1b" "8";
}

}  // namespace

void LineBelow::set(std::string_view text) {
    text_.clear();
    for (const char ch : text) text_ += ch >= 0x20 && ch < 0x7F ? ch : '?';
}

std::string LineBelow::draw(int rows) {
    const std::string row = text_.substr(0, kColumns);
    if (rows < kRow || row == shown_) return "";
    shown_ = row;
    return on_the_row(row);
}

std::string LineBelow::erase() {
    if (shown_.empty()) return "";
    shown_.clear();
    return on_the_row("");
}

}  // namespace zolm
