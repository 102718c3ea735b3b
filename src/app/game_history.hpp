#pragma once
// The figures of each day of a game, taken from the game's state by a backend
// around the real one, as recording is: no game routine knows they are taken.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "console/backend.hpp"
#include "console/console.hpp"

namespace zolm {

// The state of the game at one moment: a morning, or the end.
struct DayFigures {
    std::size_t key = 0;  // keys played before this moment's screen
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::int16_t minutes = 0;  // working time left
    double rating = 0;
    double fan_loyalty = 0;
    double version = 0;
    // Known reports: minor bugs, major bugs, minor, major and global RFE's.
    std::array<std::int32_t, 5> known{};
    std::uint16_t found_minor = 0;  // bugs found by testing
    std::uint16_t found_major = 0;
    int uploads = 0;  // for a morning: the uploads of that day
};

enum class Outcome { Unfinished, Won, Lost, Quit };

struct GameHistory {
    std::vector<DayFigures> days;       // each morning, the first day's included
    std::vector<std::size_t> uploads;   // keys played before each upload's screen
    std::size_t keys = 0;               // keys the game took
    Outcome outcome = Outcome::Unfinished;
    std::optional<DayFigures> last;     // where the record ends: the end, or its last wait
};

// Forwards everything to `inner`. At each wait it looks at the game: a date it has
// not seen is a morning, a new version an upload. A wait is where the game stands
// still, so what it sees there is what the screen shows.
class DayLog : public ForwardingBackend {
public:
    explicit DayLog(TimedBackend& inner) : ForwardingBackend(inner) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;

    // The days so far; `ended` once the game has ended (play_game returned that).
    GameHistory history(std::optional<ProgramEnd> ended = std::nullopt) const;

protected:
    // At each wait, once the game has been looked at: for what watches the days.
    virtual void looked() {}
    const GameHistory& so_far() const { return history_; }

private:
    void look();
    void count(const KeyEvent& key);

    GameHistory history_;
    std::optional<std::array<std::uint16_t, 3>> date_;
    double version_ = 0;
    bool released_ = false;
};

// The figures of `record`'s game, played through without a screen; `turn`, when given,
// is called at each of its waits.
GameHistory history_of(const Record& record, ReplayTurn turn = nullptr);

// The game's figures now, with `key` keys played (uploads: none counted).
DayFigures figures_now(std::size_t key);

// How a game that ended with `end` ended: won, lost or quit when it ended itself,
// unfinished when it was stopped (Ctrl-C, a signal, the end of the keys).
Outcome outcome_of(const ProgramEnd& end);

// What a terminal or a page says of the figures.
const char* outcome_name(Outcome outcome);  // "unfinished", "won", "lost", "quit"

}  // namespace zolm
