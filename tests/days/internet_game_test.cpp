// Whole games through the Internet menus, by seed and keys.
#include <gtest/gtest.h>

#include <string>

#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

bool is_upload_screen(const Screen& s) { return row_text(s, 7) == "  In this version:"; }

// Seed 23: days of thinking up global features and implementing them, never uploading,
// until twelve wait; then one ordinary upload from the Internet menu. The bugs that came
// with them take the whole rating, and the twelve features lift it from 0 to the top.
TEST(InternetGame, VictoryByAnUpload) {
    const std::string script =
        "g 22x 88x22xxx  xxxxxxxx w22x  x 88xxxxx   xxxxxxx  22x x 88xxxxxxx   "
        "xxx xxx w22x 88xxxxxx        xxxxxx w22x x x    88xxxxxxxxx xxx  22x x"
        " 88xxxxx xxx xxxxx w22x x x x    x x x x x x  88xxxx   xxx xxxxxx w22x"
        "  x x x x 88xx xxxx xxxx   xxxx w22x x x 88xxx xxxxxx  xxxx w22x 88xxx"
        "xx xxxxxxx  22x x 88xxxx  xxx   xxxx  xxx w22x x x     x 88xxxxx  xxxx"
        " xxxx w2x22x w  ";

    const GameRun run = play(23, 0, keys(script));

    ASSERT_EQ(run.end.status, 0);
    ASSERT_GE(run.waits.size(), 4u);
    const std::size_t victory = run.waits.size() - 2;  // the credits' wait follows
    const Screen& upload = run.waits[victory - 2];
    const Screen& internet = run.waits[victory - 1];
    const Screen& won = run.waits[victory];
    ASSERT_TRUE(is_upload_screen(upload)) << screen_text(upload);
    EXPECT_EQ(row_text(upload, 9), "  Implemented 0 minor, 0 major and 12 global features.");
    EXPECT_EQ(row_text(upload, 11), "  Rating - 5.7 > 100.0");
    EXPECT_EQ(row_text(internet, 5).substr(0, 13), "> Check mail.") << "the menu stays open";
    EXPECT_EQ(row_text(won, 3), "Congratulations! You are victorious!") << screen_text(won);
    EXPECT_EQ(row_text(won, 6), "And closed 0 minor, 0 major and 12 global RFE's altogether.");
    EXPECT_EQ(row_text(won, 12).substr(0, 19), "You have won after ");
    int uploads = 0;
    for (const Screen& s : run.waits) uploads += is_upload_screen(s) ? 1 : 0;
    EXPECT_EQ(uploads, 1);
}

// Three thoughts leave 30 minutes; in the Projects menu the policy takes 15 and the site
// update overdraws the day: the Projects, site and Internet menus close together and the
// next wait is the night's.
TEST(InternetGame, OverdrawingTheDayClosesTheNestedMenus) {
    const std::string think_three_times = "22x x x ";
    const std::string to_projects = "8x" "2x" "2x";
    const std::string policy_then_site_update = "x " "2x";

    const GameRun run = play(10, 0, keys("g " + think_three_times + to_projects +
                                         policy_then_site_update));

    EXPECT_EQ(run.end.status, 255) << "the keys ran out at the night's wait";
    ASSERT_GE(run.waits.size(), 2u);
    const Screen& projects = run.waits[run.waits.size() - 2];
    EXPECT_EQ(marker_row(projects), 10);
    EXPECT_EQ(text_from(projects, 3, 10), "Update site, to show your efforts. (0%)");
    EXPECT_EQ(row_text(run.waits.back(), 1).substr(0, 16), "The day is over.");
    EXPECT_EQ(game.site_update_progress, 50);
    EXPECT_TRUE(game.policy_welcome);
}

}  // namespace
}  // namespace zolm::test
