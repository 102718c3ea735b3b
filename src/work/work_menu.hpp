#pragma once

namespace zolm {

// "Program": implement features and fix bugs, one work step per choice, until the
// player cancels or the day's minutes are spent.
void work_menu();

}  // namespace zolm
