#pragma once
// A race: a shared game's seed played from its start, with that game (the ghost) beside
// it day for day: on each morning, the ghost's figures of the same game day as
// --history gives them, and how ours differ. The ghost is watched from outside, by a
// backend around the real one, as the days are logged: no game routine knows of it.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/game_history.hpp"

namespace zolm {

// What stands beside the game on game day `day` (the first is 1; 0 before the first
// morning, when it is ""): the ghost's figures of that morning and the difference of
// `ours` (our figures of that morning) from them; past the ghost's last day, how it
// ended.
std::string ghost_line(const GameHistory& ghost, std::size_t day, const DayFigures& ours);

// Logs our days, and at each morning says the ghost's line below the screen and in
// the title ("zolm racing NAME: ...").
class GhostRace : public DayLog {
public:
    GhostRace(TimedBackend& inner, GameHistory ghost, std::string name)
        : DayLog(inner), ghost_(std::move(ghost)), name_(std::move(name)) {}

private:
    void looked() override;

    GameHistory ghost_;
    std::string name_;
    std::size_t day_ = 0;
    bool titled_ = false;
};

// Both games' last figures side by side, with the day each ended, for after the race.
std::string race_summary(const GameHistory& ours, const GameHistory& ghost,
                         std::string_view name);

}  // namespace zolm
