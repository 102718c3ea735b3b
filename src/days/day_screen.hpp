#pragma once

namespace zolm {

// One game day: the main menu in passes until the minutes are spent. Ends the
// game itself on victory, defeat or a confirmed quit.
void day_screen();

}  // namespace zolm
