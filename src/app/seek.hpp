#pragma once
// A record's prefix replays exactly, so the screen at any key of it is the game
// played again from its start through that many keys, with no screen to draw the
// frames in between on. What the viewer, --history and the page stand on.
#include <cstddef>
#include <optional>
#include <vector>

#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "console/backend.hpp"
#include "console/console.hpp"

namespace zolm {

// Yields `keys` up to `stop_at` of them and shows nothing. At the wait after them it
// ends the game with a ProgramEnd, the way every game ends, so that nothing of it is
// left for the next one; the game shows its screen then, which it keeps. `turn` is
// offered as the keys are played.
class HeadlessBackend : public TimedBackend {
public:
    HeadlessBackend(const std::vector<KeyEvent>& keys, std::size_t stop_at,
                    ReplayTurn turn = nullptr)
        : keys_(keys), stop_at_(stop_at < keys.size() ? stop_at : keys.size()), turn_(turn) {}
    KeyEvent wait_key(const Screen& screen) override;
    void show(const Screen& screen) override { screen_ = screen; }

    const Screen& screen() const { return screen_; }  // the last one shown
    std::size_t keys_yielded() const { return next_; }
    bool stopped() const { return stopped_; }  // false: the game ended by itself

private:
    const std::vector<KeyEvent>& keys_;
    std::size_t stop_at_;
    ReplayTurn turn_;
    std::size_t next_ = 0;
    bool stopped_ = false;
    Screen screen_{};
};

struct Seek {
    Screen screen;                     // what the game shows once `keys` keys are played
    std::size_t keys = 0;              // the keys played: fewer when the game ended sooner
    std::optional<ProgramEnd> ended;   // how the game ended, when it did by then
    std::size_t from = 0;              // the keys it was resumed after (checkpoints.hpp)
};

// The game of `record` after its first `keys` keys (all of them when there are fewer),
// played from its start.
Seek seek(const Record& record, std::size_t keys);

}  // namespace zolm
