// Whole games by seed and keys: the loop of days, the nights between them, the
// debug number, quitting, interrupts, and replaying a game exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "console/console.hpp"
#include "days/game_flow.hpp"
#include "game/game_state.hpp"
#include "support/game_harness.hpp"
#include "support/routine_setup.hpp"

namespace zolm::test {
namespace {

// The question is 30 characters long, so it ends before the status panel and can share row 1 with
// it.
const char* const kQuestion = "Are you sure want to quit? Y/N";

// rfind with position 0 tests only the start of the row, as the panel's text follows further
// right.
bool is_night(const Screen& s) { return row_text(s, 1).rfind("The day is over.", 0) == 0; }
// The menu text alone is not enough: a marker must be on the screen too.
bool is_main_menu(const Screen& s) {
    return text_at(s, 3, 5, 7) == "Program" && marker_row(s) != 0;
}
bool is_summary(const Screen& s) { return row_text(s, 1).rfind("You've fixed ", 0) == 0; }
bool is_credits(const Screen& s) {
    return row_text(s, 17) == std::string(10, ' ') + "Any comments, RFE's, would be appreciated.";
}
// "Current date: 1996.01.29" from column 45 of row 5, as a count of days.
int day_number(const Screen& s) {
    // Counts 30 days to a month, as the game's calendar does, so that consecutive nights differ by
    // exactly 1 across month and year ends: 1996.01.30 and 1996.02.01 are neighbours.
    const std::string date = text_at(s, 59, 5, 10);
    return (std::stoi(date.substr(0, 4)) * 12 + std::stoi(date.substr(5, 2)) - 1) * 30 +
           std::stoi(date.substr(8, 2)) - 1;
}
// Working minutes shown on row 2 of the status panel.
int minutes_shown(const Screen& s) {
    // Turns "2 hours 0 minutes left" into 120. The second stoi stops at the space after the
    // number, so the rest of the row needs no trimming.
    const std::string text = row_text(s, 2).substr(44);
    const auto hours_end = text.find(" hours ");
    return std::stoi(text.substr(0, hours_end)) * 60 + std::stoi(text.substr(hours_end + 7));
}

// Picks every key from the screen it is shown, as a player would.
class Player : public Backend {
public:
    explicit Player(std::function<KeyEvent(const Screen&)> choose) : choose_(std::move(choose)) {}
    // The screen is stored before the key is chosen, so waits holds each screen that asked for a
    // key, in order, and the tests can find them by index afterwards. The limit turns an endless
    // game into an interrupt, which fails the status check instead of hanging.
    KeyEvent wait_key(const Screen& screen) override {
        waits.push_back(screen);
        if (waits.size() > 100000) return KeyEvent::interrupt();  // a player gone astray
        return choose_(screen);
    }
    void show(const Screen& screen) override { last = screen; }
    std::vector<Screen> waits;
    Screen last{};

private:
    std::function<KeyEvent(const Screen&)> choose_;
};

TEST(WholeGame, FourHundredNightsOfThinkingAndTestingThenQuitting) {
    int nights = 0;
    int quit_step = 0;
    std::int32_t days_played_at_quit = 0;
    std::vector<int> chosen_rows;  // the entry confirmed at each action
    // The lambda steers only by what is on the screen, plus the counters it captures by reference.
    // The order of the tests matters little, as each looks for a different screen, but anything
    // unknown must fall through to the space at the end.
    Player player([&](const Screen& s) {
        if (row_text(s, 1).rfind("Textcolor?", 0) == 0) return KeyEvent::key('g');
        if (is_night(s)) {
            ++nights;
            return KeyEvent::key(' ');
        }
        if (row_text(s, 1) == kQuestion) {
            // Decline once, then other keys ask again, then confirm.
            const char answers[] = "nxNy";
            // quit_step stops the index at the final y, so a further question would be confirmed
            // too. The capital N is one of the keys that merely ask again.
            return KeyEvent::key(static_cast<std::uint8_t>(answers[std::min(quit_step++, 3)]));
        }
        if (is_main_menu(s)) {
            // The count can pass 400 before a menu appears, because days without minutes add
            // nights with no menu between them. Hence the later checks use nights and not 400.
            if (nights >= 400) {
                days_played_at_quit = game.days_played;
                return KeyEvent::key('w');
            }
            // Think twice, test once, over and over.
            const int target = chosen_rows.size() % 3 == 2 ? 11 : 9;
            // One key moves the marker one step, and the next wait shows where it landed. The row
            // is recorded only when the action is confirmed, so chosen_rows has one entry for each
            // action.
            if (s.cursor_row < target) return KeyEvent::extended(80);
            if (s.cursor_row > target) return KeyEvent::key('8');
            chosen_rows.push_back(target);
            return KeyEvent::key('x');
        }
        return KeyEvent::key(' ');  // introduction, messages, summary, credits
    });
    const ProgramEnd end = play_game(player, 5, 1);
    EXPECT_EQ(end.status, 0);
    ASSERT_GE(nights, 400);
    // The count of days starts at 1, before any night has passed.
    EXPECT_EQ(days_played_at_quit, nights + 1);
    EXPECT_TRUE(is_credits(player.last));
    EXPECT_EQ(player.last.cursor_row, 24);

    // Walk the waits: each night one day later, its minutes carried into the day.
    const int first_day = day_number(player.waits.at(2));
    EXPECT_EQ(text_at(player.waits.at(2), 59, 5, 10), "1996.01.28");
    int previous_day = first_day;
    std::size_t action = 0;
    int last_row = 5;
    bool day_begins = true;
    int minutes_at_pass = 120;
    int nights_seen = 0;
    for (std::size_t i = 2; i < player.waits.size(); ++i) {
        const Screen& s = player.waits[i];
        if (is_night(s)) {
            ++nights_seen;
            EXPECT_EQ(day_number(s), previous_day + 1) << "night " << nights_seen;
            previous_day = day_number(s);
            const Screen& next = player.waits.at(i + 1);
            // A night is followed straight away by another exactly when it shows no minutes left.
            EXPECT_EQ(is_night(next), minutes_shown(s) == 0) << "night " << nights_seen;
            if (text_at(s, 1, 2, 25) == "You are too busy today...") {
                EXPECT_TRUE(is_night(next)) << "a busy day has no working time";
            }
            if (!is_night(next)) {
                EXPECT_TRUE(is_main_menu(next));
                EXPECT_EQ(minutes_shown(s) % 45, 0);
                minutes_at_pass = minutes_shown(s);
            }
            EXPECT_EQ(text_at(s, 45, 7, 10), "Bugs: REL:") << "debug on";
            day_begins = true;
            continue;
        }
        // The first wait of each pass of the main menu.
        if (!is_main_menu(s) || is_main_menu(player.waits[i - 1])) continue;
        // Once all recorded actions are matched, the next menu pass is the one where the player
        // quits. No night can follow it, so the counts below are complete.
        if (action >= chosen_rows.size()) break;  // the player quits
        EXPECT_EQ(minutes_shown(s), minutes_at_pass) << "wait " << i;
        if (day_begins) {
            EXPECT_EQ(s.cursor_row, last_row) << "the day's first pass starts on its last action";
            EXPECT_EQ(day_number(s), previous_day);
            day_begins = false;
        }
        last_row = chosen_rows[action++];
        // Both thinking and testing cost 30 minutes. On a day of 45 the passes show 45 and 15; the
        // value then falls to -15 but is replaced by the next night's minutes before it is
        // compared.
        minutes_at_pass -= 30;
    }
    EXPECT_EQ(nights_seen, nights);
    EXPECT_EQ(action, chosen_rows.size());
    EXPECT_EQ(previous_day, first_day + nights);
    EXPECT_TRUE(is_summary(player.waits.at(player.waits.size() - 2)));
    EXPECT_EQ(text_at(player.waits.at(player.waits.size() - 2), 1, 8, 20), "You have quit after ");
    EXPECT_EQ(quit_step, 4) << "n, then two other keys, then y";
}

TEST(WholeGame, QuitQuestionAnswers) {
    // The keys answer colour and introduction, then w opens the question at wait 3. Y, N, Enter
    // and x leave it open, n at wait 7 declines, and the second w and y quit. The two spaces pass
    // the summary and the credits.
    const GameRun run = play(3, 0, keys("c wYN\rxnwy  "));
    EXPECT_EQ(run.end.status, 0);
    ASSERT_EQ(run.waits.size(), 12u);
    for (std::size_t i = 3; i <= 7; ++i) EXPECT_EQ(row_text(run.waits[i], 1), kQuestion) << i;
    // After "n" the day screen comes back over the question, with the same minutes.
    const Screen& again = run.waits[8];
    EXPECT_EQ(row_text(again, 1), kQuestion + std::string(14, ' ') + "Fan loyalty: 25.00");
    EXPECT_EQ(text_at(again, 45, 2, 22), "2 hours 0 minutes left");
    EXPECT_EQ(again.cursor_row, 5);
    EXPECT_TRUE(is_main_menu(again));
    EXPECT_EQ(row_text(run.waits[9], 1), kQuestion);
    EXPECT_TRUE(is_summary(run.waits[10]));
    EXPECT_EQ(row_text(run.waits[10], 8), "You have quit after 1 day(s).");
    EXPECT_TRUE(is_credits(run.waits[11]));
    EXPECT_TRUE(is_credits(run.final_screen));
}

TEST(WholeGame, TheDebugNumberCountsModulo256) {
    // Only the low byte counts and it must be exactly 1: 257 is 256 + 1, -255 is 1 - 256 and 65537
    // is 65536 + 1, while -1 becomes 255 and stays off.
    const std::pair<std::int32_t, bool> cases[] = {
        {1, true}, {257, true}, {-255, true}, {0x101, true},
        {0, false}, {2, false}, {256, false}, {-1, false}, {65537, true},
    };
    for (const auto& [number, on] : cases) {
        const GameRun run = play(9, number, keys("r wy  "));
        ASSERT_EQ(run.end.status, 0) << number;
        const Screen& day = run.waits.at(2);
        EXPECT_EQ(text_at(day, 45, 7, 10) == "Bugs: REL:", on) << number;
        EXPECT_EQ(day.cursor_row, 5);
    }
}

TEST(WholeGame, AnInterruptEndsTheGameWith255) {
    struct Case {
        const char* keys;
        int row;  // where "^C" is written
    };
    // The keys run out at the colour question, the introduction and the first menu in turn. The
    // mark is written on the row named here and the cursor moves to the start of the next.
    const Case cases[] = {{"", 2}, {"c", 23}, {"c ", 5}};
    for (const Case& k : cases) {
        const GameRun run = play(4, 0, keys(k.keys));
        EXPECT_EQ(run.end.status, 255) << k.keys;
        EXPECT_EQ(text_at(run.final_screen, 1, k.row, 2), "^C") << k.keys;
        EXPECT_EQ(run.final_screen.cursor_column, 1);
        EXPECT_EQ(run.final_screen.cursor_row, k.row + 1);
    }
}

TEST(WholeGame, ASeedAndKeysReplayTheSameGame) {
    const auto script = keys("c 22" + std::string(60, 'x'));
    const GameRun first = play(77, 1, script);
    const GameRun other = play(78, 1, script);
    const GameRun again = play(77, 1, script);
    // The sizes are checked first with an assertion, since the loop indexes both lists.
    ASSERT_EQ(first.waits.size(), again.waits.size());
    for (std::size_t i = 0; i < first.waits.size(); ++i) {
        ASSERT_EQ(first.waits[i], again.waits[i]) << "wait " << i << "\n"
                                                  << screen_text(again.waits[i]);
    }
    EXPECT_EQ(first.final_screen, again.final_screen);
    EXPECT_EQ(first.end.status, again.end.status);
    // Debug is on in these runs, so row 7 shows the bug counts. This guards against a seed that is
    // ignored, which would also make the first two games equal.
    EXPECT_NE(text_at(first.waits.at(2), 45, 7, 30), text_at(other.waits.at(2), 45, 7, 30))
        << "another seed, other bugs";
}

TEST(RunGame, ANightThatTakesTheRatingToZeroEndsTheLoop) {
    start_new_game(12, 5);
    game.rating = 10;
    game.fan_loyalty = -1000;  // no game gets here; it takes the rating to 0 in one night
    game.minutes_left = 20;
    game.last_main_action = 1;
    // Rating 10 gives the ranges 2, 1, 1, 0 and 0. The loyalty wanes to about -970, which pulls
    // the rating far below 0, where it is held at 0. The last draw would grant 225 minutes, so it
    // is the rating alone that ends the loop.
    ScopedRandom draws({{200, 51}, {10, 0},                      // the day's idle thought
                        {10, 9}, {10, 9}, {2, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {11, 10}});
    const RoutineRun run = run_routine(keys("x  "), run_game);
    EXPECT_FALSE(run.ended);
    EXPECT_TRUE(draws->all_used());
    EXPECT_EQ(run.waits.size(), 3u) << "no day screen after the night";
    EXPECT_EQ(game.rating, 0.0);
}

TEST(RunGame, EachDayBeginsOnAClearedScreen) {
    start_new_game(12, 5);
    goto_xy(1, 25);
    write_text("left over");
    // The action uses up exactly these 30 minutes, so the night follows it.
    game.minutes_left = 30;
    game.last_main_action = 2;
    ScopedRandom draws(
        {{200, 1}, {10, 9}, {10, 9}, {6, 0}, {3, 0}, {3, 0}, {1, 0}, {0, 0}, {11, 6}});
    // The three keys serve the action, its message and the night. The fourth wait, the new day's
    // menu, finds none and ends the run with 255, which is how that screen gets captured.
    const RoutineRun run = run_routine(keys("x  "), run_game);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.end.status, 255);
    ASSERT_EQ(run.waits.size(), 4u);
    EXPECT_EQ(row_text(run.waits[0], 25), "") << "the first day";
    EXPECT_TRUE(is_night(run.waits[2]));
    EXPECT_EQ(row_text(run.waits[3], 1), std::string(44, ' ') + "Fan loyalty: 24.24")
        << "the night's text is cleared away";
    EXPECT_EQ(run.waits[3].cursor_row, 11) << "the marker on the day's last action";
}

}  // namespace
}  // namespace zolm::test
