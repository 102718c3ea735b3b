#pragma once

namespace zolm {

// Colour question, introduction and the starting values.
void new_game();

}  // namespace zolm
