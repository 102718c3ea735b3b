// What the program says before a game, on standard error, and when: a dumb terminal
// refused first of all, the screens going to a file noted last.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_start.hpp"

namespace zolm::test {
namespace {

TEST(Streams, ADumbTerminalIsRefusedAndScreensToAFileAreNoted) {
    struct Case {
        bool out_terminal, in_terminal;
        const char* term;
        bool refused, noted;
    };
    const Case cases[] = {
        {true, true, "dumb", true, false},
        {true, false, "dumb", true, false},  // piped keys, but the screen would be lost
        {true, true, "xterm", false, false},
        {true, true, "dumber", false, false},
        {true, true, "", false, false},
        {true, true, nullptr, false, false},
        {false, true, "dumb", false, true},  // output to a file is never refused
        {false, true, "xterm", false, true},
        {false, false, "dumb", false, false},  // piped in and out: a script, not a person
        {false, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        const Streams streams{c.out_terminal, c.in_terminal, c.term};
        const std::string shown = std::string(c.out_terminal ? "out tty" : "out file") +
                                  (c.in_terminal ? ", in tty" : ", in pipe") + ", TERM=" +
                                  (c.term ? c.term : "(unset)");
        std::ostringstream err;
        const std::optional<int> refused = refuse_dumb_terminal(streams, err);
        EXPECT_EQ(refused.has_value(), c.refused) << shown;
        if (c.refused) {
            EXPECT_EQ(*refused, 64) << shown;
            EXPECT_EQ(err.str(), "zolm: a dumb terminal (TERM=dumb) cannot show the game's "
                                 "screen; play it in another terminal\n")
                << shown;
        } else {
            EXPECT_EQ(err.str(), "") << shown;
        }
        err.str("");
        note_screens_to_file(streams, err);
        EXPECT_EQ(err.str(), c.noted ? "zolm: standard output is not a terminal, so the "
                                       "screens go to it as escape sequences; the keys come "
                                       "from the keyboard\n"
                                     : "")
            << shown;
    }
}

}  // namespace
}  // namespace zolm::test
