#pragma once
// The real binary in a real terminal: a tmux server of our own with one pane,
// started in a scratch directory that holds a "debug" file. Everything waits by
// polling the pane's content, never by fixed sleeps, so a loaded machine only
// makes the tests slower.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "support/transcript.hpp"

namespace zolm::test {

using namespace std::chrono_literals;

// The game binary under test.
std::string zolm_binary();

class TmuxPane {
public:
    // Runs `script` (sh) in the scratch directory, in an 80x25 pane, once the
    // "debug" file and `files` (name, bytes) are there and the pane's output is
    // copied to the file "output".
    explicit TmuxPane(const std::string& script, const std::string& debug_bytes = "0\n",
                      const std::vector<std::pair<std::string, std::string>>& files = {});
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    const std::string& dir() const { return dir_; }
    std::string file(const std::string& name) const;  // "" when missing
    void write_file(const std::string& name, const std::string& bytes) const;

    void send_bytes(std::string_view bytes);  // as typed: raw bytes to the pane
    // A key by its tmux name ("C-Enter"), sent as the terminal would to a program
    // that asked for modified keys.
    void send_key(const std::string& name);
    void resize(int columns, int rows);
    void kill_pane();
    std::string pane_tty();  // the terminal device the game draws on

    // The pane's top-left 80x25 cells with colours, the cursor, whether it shows.
    Screen capture(bool* cursor_visible = nullptr);
    std::string text();  // all the pane's lines, trailing blanks cut
    std::string title();  // the pane's title, as the program in it set it
    bool autowrap();     // whether a character in the last column wraps

    // Polls `done` until it holds; false after `timeout`.
    static bool eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = 15s);
    bool shows(const std::string& needle, std::chrono::milliseconds timeout = 15s);
    // Polls until the pane shows `expected`: "" then, or the last difference.
    std::string wait_for_screen(const ExpectedScreen& expected, bool check_cursor = true);
    // The pid of the game: the script starts it as `$ZOLM`, which records it.
    int game_pid();
    // Waits for the script to write the game's exit status; -1 after the timeout.
    int exit_status();

private:
    std::string tmux(std::initializer_list<std::string> args);

    std::string dir_;
    std::string socket_;
};

// What compare_screen() expects for exactly the picture `model`.
ExpectedScreen expected_from(const Screen& model);

// Whether process `pid` still exists (and is not a zombie).
bool process_alive(int pid);
// Its user + system CPU time in clock ticks.
long cpu_ticks(int pid);

}  // namespace zolm::test
