#include "windows/console_backend.hpp"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace zolm {

namespace {

using namespace console_mode;

// What an end without unwinding can still do for a console that read escape
// sequences: default colour, autowrap back on, the cursor visible, a fresh line.
constexpr std::string_view kAbruptBytes = "\x1b[0m\x1b[?7h\x1b[?25h\r\n";

}  // namespace

ConsoleBackend::ConsoleBackend(ConsoleApi& api, Output output, PanelFinder find_panel)
    : api_(api) {
    enter(output, std::move(find_panel));
}

ConsoleBackend::~ConsoleBackend() {
    leave_screen();
    give_back(false);
    api_.on_abrupt_end(nullptr);
}

// Everything is saved before anything is changed, and the way back is armed first.
void ConsoleBackend::enter(Output output, PanelFinder find_panel) {
    if (output == Output::Lines) lines_.emplace(std::move(find_panel));
    saved_.input = api_.input_mode();
    saved_.output = api_.output_mode();
    saved_.input_code_page = api_.input_code_page();
    saved_.output_code_page = api_.output_code_page();
    given_back_ = false;
    api_.on_abrupt_end([this] { give_back(true); });

    // Every key as a record: Ctrl-C a key, nothing echoed, no line editing; the
    // window's size changes come too. Quick edit stays as the user has it.
    if (saved_.input) api_.set_input_mode(kWindowInput);
    // The bytes written and the keys typed are UTF-8, as on a terminal.
    if (saved_.input_code_page != 0) api_.set_input_code_page(kUtf8CodePage);
    if (saved_.output_code_page != 0) api_.set_output_code_page(kUtf8CodePage);
    if (saved_.output && !lines_) {
        base_attributes_ = api_.view().attributes;
        escapes_ = take_escape_sequences();
        cells_drawn_ = !escapes_;
    }
}

// Some consoles take the mode and still write the escape bytes as characters (wine's
// does): an escape sequence that moves nothing is written, and the cursor looked at.
bool ConsoleBackend::take_escape_sequences() {
    const std::uint32_t mode =
        *saved_.output | kProcessedOutput | kVirtualTerminalProcessing | kDisableNewlineAutoReturn;
    if (!api_.set_output_mode(mode)) return false;
    const ConsoleView before = api_.view();
    write_out("\x1b[m");
    const ConsoleView after = api_.view();
    if (after.cursor_x == before.cursor_x && after.cursor_y == before.cursor_y) return true;
    api_.set_output_mode(*saved_.output);
    return false;
}

// Once, from whichever way out comes first; an abrupt one cannot draw the last
// screen, so it only hands the console back in a state the shell can use.
void ConsoleBackend::give_back(bool abrupt) {
    if (given_back_.exchange(true)) return;
    if (abrupt && escapes_) api_.write(kAbruptBytes);
    if (saved_title_) api_.set_title(*saved_title_);
    if (saved_.input) api_.set_input_mode(*saved_.input);
    if (saved_.output) api_.set_output_mode(*saved_.output);
    if (saved_.input_code_page != 0) api_.set_input_code_page(saved_.input_code_page);
    if (saved_.output_code_page != 0) api_.set_output_code_page(saved_.output_code_page);
}

void ConsoleBackend::set_title(std::string_view title) {
    if (!saved_.output || lines_) return;
    if (!saved_title_) saved_title_ = api_.title();
    api_.set_title(title.empty() ? *saved_title_ : std::string(title));
}

std::optional<KeyEvent> ConsoleBackend::take_key(const Screen& screen) {
    if (api_.take_interrupt()) return KeyEvent::interrupt();
    present(screen);
    end_if_output_lost();
    KeyEvent key;
    if (next_key(key)) return key;
    return std::nullopt;
}

void ConsoleBackend::show(const Screen& screen) { present(screen); }

// A screen nobody sees is no game: with no signal to end it on Windows, a pipe whose
// reader has gone ends it with status 1, as any other output that fails.
void ConsoleBackend::end_if_output_lost() const {
    if (output_error_ != 0) throw ProgramEnd{1, 0};
}

void ConsoleBackend::menu_shown(const MenuWait& wait) {
    if (lines_) lines_->menu_shown(wait);
}

void ConsoleBackend::discard_keys() {
    input_.clear();
    if (saved_.input) api_.discard_console_input();
}

// The next key read ahead, if any. Ctrl-Z is a key like any other: a console has no
// shell to suspend to. While the window is too small keys are held; from the console,
// Ctrl-C still acts.
bool ConsoleBackend::next_key(KeyEvent& key) {
    std::deque<KeyEvent>& keys = input_.keys();
    // The line mode's own key is never the game's: it says the whole screen again.
    while (lines_ && !keys.empty() && keys.front().is_key(kWholeScreenKey)) {
        keys.pop_front();
        below_.invalidate();
        write_out(lines_->whole() + below_.said());
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const bool acts = saved_.input && it->type == KeyEvent::Type::Interrupt;
        if (too_small_ && !acts) continue;
        key = *it;
        keys.erase(it);
        return true;
    }
    if (!input_open_ && (keys.empty() || saved_.input)) {
        key = KeyEvent::interrupt();  // the end of input is Ctrl-C
        return true;
    }
    return false;
}

// Lines need no window of any size, and output that is no console is taken to be
// the game's size.
void ConsoleBackend::present(const Screen& screen) {
    drawn_ = true;
    if (lines_) {
        write_out(lines_->frame(screen) + below_.said());
        return;
    }
    if (!saved_.output) {
        write_out(renderer_.flush(screen));
        return;
    }
    measure();
    if (too_small_) {
        show_notice();
    } else if (escapes_) {
        const std::string picture = renderer_.flush(screen);
        below_.written(picture);
        write_out(picture + below_.draw(rows_));
    } else {
        draw_cells(screen);
    }
}

// The window now; a new size draws everything again.
void ConsoleBackend::measure() {
    const ConsoleView view = api_.view();
    if (view.columns == columns_ && view.rows == rows_) return;
    columns_ = view.columns;
    rows_ = view.rows;
    too_small_ = columns_ < kColumns || rows_ < kRows - 1;
    notice_shown_ = false;
    renderer_.set_rows(rows_);
    renderer_.invalidate();
    cells_.set_rows(rows_);
    below_.invalidate();
}

void ConsoleBackend::show_notice() {
    if (notice_shown_) return;
    notice_shown_ = true;
    if (escapes_) {
        write_out(renderer_.size_notice(columns_, rows_));
        return;
    }
    const ConsoleView view = api_.view();
    api_.clear(view.left, view.top, view.columns, view.rows, base_attributes_);
    const std::vector<std::string> lines = size_notice_lines(columns_, rows_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<ConsoleCell> cells;
        for (char ch : lines[i]) cells.push_back({static_cast<char16_t>(ch), base_attributes_});
        api_.write_cells(view.left, view.top + static_cast<int>(i), cells);
    }
    api_.set_cursor(view.left, view.top + static_cast<int>(lines.size()));
    cells_.invalidate();
}

// The picture's top-left cell is the window's when it is drawn whole; the rest of
// the window is cleared first, as a terminal's screen is.
void ConsoleBackend::draw_cells(const Screen& screen) {
    if (!cells_.valid()) {
        const ConsoleView view = api_.view();
        origin_x_ = view.left;
        origin_y_ = view.top;
        api_.clear(view.left, view.top, view.columns, view.rows, base_attributes_);
        below_.invalidate();
    }
    for (const CellRun& run : cells_.flush(screen)) {
        std::vector<ConsoleCell> cells;
        for (const Cell& cell : run.cells)
            cells.push_back({static_cast<char16_t>(static_cast<unsigned char>(cell.ch)),
                             attributes(cell.color)});
        api_.write_cells(origin_x_ + run.column - 1, origin_y_ + run.row - 1, cells);
    }
    if (const std::optional<std::string> below = below_.change(rows_)) write_row_below(*below);
    const int row = std::min(screen.cursor_row, rows_);
    api_.set_cursor(origin_x_ + screen.cursor_column - 1, origin_y_ + row - 1);
}

// The whole row, so that a shorter line leaves nothing of a longer one; in the
// console's own colour, as a terminal's line below is in the terminal's.
void ConsoleBackend::write_row_below(const std::string& text) {
    std::vector<ConsoleCell> cells(kColumns, ConsoleCell{u' ', base_attributes_});
    for (std::size_t i = 0; i < text.size() && i < cells.size(); ++i)
        cells[i].ch = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    api_.write_cells(origin_x_, origin_y_ + LineBelow::kRow - 1, cells);
}

// The game's colour over the console's own background; its default colour is the
// console's foreground at the start.
std::uint16_t ConsoleBackend::attributes(std::uint8_t color) const {
    const std::uint16_t foreground = color >= kDefaultColor ? (base_attributes_ & 0x0F) : color;
    return static_cast<std::uint16_t>((base_attributes_ & 0xF0) | foreground);
}

// The console as the shell wants it: the cursor on the line below the picture.
void ConsoleBackend::leave_screen() {
    if (!drawn_ || lines_) return;
    if (escapes_ || !saved_.output) {
        write_out(below_.erase() + renderer_.leave());
        return;
    }
    if (below_.blanking()) write_row_below("");
    const int last = too_small_ ? 0 : cells_.last_row_used();
    if (last < rows_) {
        api_.set_cursor(origin_x_, origin_y_ + last);
    } else {
        api_.set_cursor(origin_x_, origin_y_ + rows_ - 1);
        write_out("\r\n");
    }
}

// Until input, a console event, the end of a held Esc's wait or `limit`.
void ConsoleBackend::wait_for_input(std::optional<std::chrono::milliseconds> limit) {
    if (too_small_) limit = std::min(limit.value_or(std::chrono::milliseconds(kMeasureMs)),
                                     std::chrono::milliseconds(kMeasureMs));
    const bool watch = input_open_ && (saved_.input || input_.keys().size() < kMaxQueued);
    const KeyInput::Wait wait = input_.wait(limit, Clock::now());
    const ConsoleApi::Woken woken = api_.wait(wait.timeout_ms, watch);
    if (woken == ConsoleApi::Woken::Timeout && wait.completes_held) {
        input_.expire();
    } else if (woken == ConsoleApi::Woken::Input) {
        read_input();
    }
}

void ConsoleBackend::read_input() {
    if (saved_.input) {
        const std::optional<std::vector<ConsoleInput>> records = api_.read_console();
        if (!records) {
            input_open_ = false;
            return;
        }
        for (const ConsoleInput& record : *records)
            for (const KeyEvent& key : console_keys_.keys(record)) input_.keys().push_back(key);
        return;
    }
    const InputBytes got = api_.read_bytes();
    if (!got.bytes.empty()) input_.feed(got.bytes, Clock::now());
    if (got.ended) {
        // The keys before the end count, then it is Ctrl-C (next_key).
        input_open_ = false;
        input_.expire();
    }
}

// An output that has failed once takes nothing more.
void ConsoleBackend::write_out(std::string_view bytes) {
    if (output_error_ == 0 && !bytes.empty()) output_error_ = api_.write(bytes);
}

}  // namespace zolm
