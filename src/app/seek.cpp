#include "app/seek.hpp"

#include "days/game_flow.hpp"

namespace zolm {

// The screen is kept only where the game stops: the game shows it on its way out.
KeyEvent HeadlessBackend::wait_key(const Screen&) {
    offer_turn(turn_, next_, stop_at_);
    if (next_ < stop_at_) return keys_[next_++];
    stopped_ = true;
    throw ProgramEnd{};
}

Seek seek(const Record& record, std::size_t keys) {
    HeadlessBackend headless(record.keys, keys);
    const ProgramEnd end = play_game(headless, record.seed, record.debug_value);
    Seek result{headless.screen(), headless.keys_yielded(), std::nullopt};
    if (!headless.stopped()) result.ended = end;
    return result;
}

}  // namespace zolm
