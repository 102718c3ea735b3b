#include "game/game_state.hpp"

namespace zolm {

GameState game;

}  // namespace zolm
