/*
 * Runs a script in a tmux session of its own, types at it and reads back what a terminal would
 * show. The constructor fills a temporary directory with the scripts and starts the session there,
 * and the other methods then work through tmux commands and through files in that directory such
 * as "pid", "status" and "output". Each tmux command is waited for and leaves its output in one
 * shared file, so calls on one pane have to come one after another. Nothing announces a change on
 * the screen or in a file, so the waiting methods poll through eventually(). Captured screens are
 * compared with what expected_from() makes of a model screen.
 */
#include "e2e/tmux_pane.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zolm::test {

namespace {

// Runs a program and returns what it wrote on stdout. The output goes through a
// file: a tmux server that the program starts keeps a pipe open forever.
std::string run(const std::vector<std::string>& args, const std::string& output_file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow the strings in args, which outlive the spawn; the list has to end with a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot run " + args[0]);
    int status = 0;
    // The output file is complete only once the program has ended. Its status is not looked at, so
    // a tmux command that fails shows only in what it printed.
    waitpid(pid, &status, 0);
    std::ifstream in(output_file, std::ios::binary);
    std::stringstream output;
    output << in.rdbuf();
    return output.str();
}

// tmux marks colours with SGR codes; the rest of what it marks we never set.
void apply_sgr(const std::string& parameters, std::uint8_t& color) {
    // SGR counts red as 1 and blue as 4, the game's colours the other way round: code 31 gives 4,
    // code 34 gives 1, and code 91 gives 4 + 8 = 12.
    static constexpr int kPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::vector<int> codes;
    std::stringstream in(parameters);
    for (std::string part; std::getline(in, part, ';');)
        codes.push_back(part.empty() ? 0 : std::stoi(part));
    // A sequence without parameters, ESC [ m, is a reset just like code 0.
    if (codes.empty()) codes.push_back(0);
    // Codes 38 and 48 bring operands that must not be read as codes themselves: 38;5;31 skips two
    // more, so that 31 does not turn the text red, and 38;2;r;g;b skips four.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0 || code == 39) color = kDefaultColor;
        else if (code >= 30 && code <= 37) color = static_cast<std::uint8_t>(kPalette[code - 30]);
        else if (code >= 90 && code <= 97)
            color = static_cast<std::uint8_t>(kPalette[code - 90] + 8);
        else if (code == 38 || code == 48) i += (i + 1 < codes.size() && codes[i + 1] == 5) ? 2 : 4;
    }
}

std::string hex(unsigned char byte) {
    static const char kDigits[] = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 15]};
}

}  // namespace

std::string zolm_binary() { return ZOLM_BINARY; }

TmuxPane::TmuxPane(const std::string& script, const std::string& debug_bytes,
                   const std::vector<std::pair<std::string, std::string>>& files) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/zolm-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    socket_ = dir_ + "/tmux.socket";  // the server of this pane alone, gone with the directory
    write_file("debug", debug_bytes);
    for (const auto& [name, bytes] : files) write_file(name, bytes);
    // The game as the scripts start it: it leaves its pid behind.
    write_file("zolm", "echo $$ > pid\nexec '" + zolm_binary() + "' \"$@\"\n");
    // The scripts run ./zolm directly, which needs the execute permission. Its exec keeps the
    // process id, so the $$ written before it is the pid of the game itself.
    std::filesystem::permissions(dir_ + "/zolm", std::filesystem::perms::owner_all);
    // The sleep keeps the pane open after the script has ended, so that its last screen can still
    // be captured.
    write_file("run.sh", script + "\nexec sleep 100000\n");
    // Modified keys (Ctrl+Enter) reach a program that asks for them, as from a
    // terminal that reports them.
    write_file("tmux.conf",
               "set -g status off\nset -g escape-time 0\nset -s extended-keys on\n");
    // The script starts once all the pane writes is copied to "output".
    write_file("start.sh", "while [ ! -e output ]; do sleep 0.01; done\nexec sh run.sh\n");
    tmux({"-f", dir_ + "/tmux.conf", "new-session", "-d", "-x", "80", "-y", "25", "-c", dir_,
          "sh start.sh"});
    // The redirection creates "output", and that ends the loop in start.sh.
    tmux({"pipe-pane", "-o", "cat > '" + dir_ + "/output'"});
}

// The server goes first, as its socket and the copied output lie in the directory.
TmuxPane::~TmuxPane() {
    tmux({"kill-server"});
    std::filesystem::remove_all(dir_);
}

std::string TmuxPane::tmux(std::initializer_list<std::string> args) {
    std::vector<std::string> argv = {"tmux", "-S", socket_};
    argv.insert(argv.end(), args);
    return run(argv, dir_ + "/tmux.out");
}

// A file that does not exist yet reads as empty, which is what callers polling for it rely on.
std::string TmuxPane::file(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void TmuxPane::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
}

// With -H every byte goes as two hex digits, so that control bytes arrive as they are and no text
// is taken for a key name: "\x03" is sent as 03.
void TmuxPane::send_bytes(std::string_view bytes) {
    std::vector<std::string> argv = {"tmux", "-S", socket_, "send-keys", "-H"};
    for (char ch : bytes) argv.push_back(hex(static_cast<unsigned char>(ch)));
    run(argv, dir_ + "/tmux.out");
}

void TmuxPane::send_key(const std::string& name) { tmux({"send-keys", name}); }

void TmuxPane::resize(int columns, int rows) {
    tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxPane::kill_pane() { tmux({"kill-pane"}); }

std::string TmuxPane::pane_tty() {
    std::string tty = tmux({"display", "-p", "#{pane_tty}"});
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    return tty;
}

// Both commands go in one tmux call, so the cursor's line comes last, after the rows of the pane.
// If tmux prints nothing, the result is a fresh Screen and cursor_visible is left untouched.
Screen TmuxPane::capture(bool* cursor_visible) {
    const std::string output = tmux({"capture-pane", "-p", "-e", ";", "display", "-p",
                                     "#{cursor_x} #{cursor_y} #{cursor_flag}"});
    std::vector<std::string> lines;
    std::stringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    Screen screen;
    if (lines.empty()) return screen;
    std::istringstream cursor(lines.back());
    int x = 0, y = 0, flag = 0;
    cursor >> x >> y >> flag;
    // tmux counts the cursor's position from 0, Screen from 1.
    screen.cursor_column = x + 1;
    screen.cursor_row = y + 1;
    if (cursor_visible != nullptr) *cursor_visible = flag == 1;
    lines.pop_back();
    // Set once for the whole capture, not for each row: a colour holds across line ends until
    // another code changes it.
    std::uint8_t color = kDefaultColor;
    for (int row = 1; row <= kRows && row <= static_cast<int>(lines.size()); ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row - 1)];
        int column = 1;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                // Finds the letter that ends the sequence. For ESC [ 31 m the parameters are "31",
                // and i moves on to the m, so none of it lands in a cell.
                const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
                if (end == std::string::npos) break;
                if (line[end] == 'm') apply_sgr(line.substr(i + 2, end - i - 2), color);
                i = end;
            } else if (column <= kColumns) {
                screen.at(column++, row) = Cell{line[i], color};
            }
        }
    }
    return screen;
}

std::string TmuxPane::text() { return tmux({"capture-pane", "-p"}); }

std::string TmuxPane::title() {
    std::string title = tmux({"display", "-p", "#{pane_title}"});
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

bool TmuxPane::autowrap() { return tmux({"display", "-p", "#{wrap_flag}"}).rfind('1', 0) == 0; }

// The condition is tested before the clock, so it gets at least one try however short the timeout.
bool TmuxPane::eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool TmuxPane::shows(const std::string& needle, std::chrono::milliseconds timeout) {
    return eventually([&] { return text().find(needle) != std::string::npos; }, timeout);
}

// Returns the difference found by the last try, empty once the screen matches.
std::string TmuxPane::wait_for_screen(const ExpectedScreen& expected, bool check_cursor) {
    std::string diff;
    eventually([&] {
        diff = compare_screen(capture(), expected, check_cursor);
        return diff.empty();
    });
    return diff;
}

// Gives 0 if no pid turns up in time.
int TmuxPane::game_pid() {
    int pid = 0;
    eventually([&] {
        pid = std::atoi(file("pid").c_str());
        return pid > 0;
    });
    return pid;
}

int TmuxPane::exit_status() {
    int status = -1;
    eventually([&] {
        const std::string text = file("status");
        // Only a line with its newline counts, so a status still being written is not taken for a
        // whole one. Without one in time the result stays -1.
        if (text.empty() || text.back() != '\n') return false;
        status = std::atoi(text.c_str());
        return true;
    });
    return status;
}

ExpectedScreen expected_from(const Screen& model) {
    static const char kHex[] = "0123456789abcdef";
    ExpectedScreen expected;
    expected.cursor_column = model.cursor_column;
    expected.cursor_row = model.cursor_row;
    for (int row = 1; row <= kRows; ++row) {
        std::string& text = expected.text[static_cast<std::size_t>(row - 1)];
        std::string& color = expected.color[static_cast<std::size_t>(row - 1)];
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = model.at(column, row);
            text += cell.ch;
            // A blank shows no foreground colour, so it gets '.' whatever its cell says; colours
            // from 16 up have no single hex digit and become '-'.
            color += cell.ch == ' ' ? '.' : cell.color >= 16 ? '-' : kHex[cell.color];
        }
    }
    return expected;
}

bool process_alive(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return false;
    // The program's name stands in parentheses and may itself contain spaces or a ')', so the last
    // one is searched for. The state letter follows two characters on; Z, a process that ended but
    // was not yet waited for, counts as dead.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

long cpu_ticks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // What follows the name starts at field 3 of the line, hence the count from 3; fields 14 and
    // 15 are the user and system time in clock ticks.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

}  // namespace zolm::test
