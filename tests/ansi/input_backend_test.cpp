// The one wait loop of the backends that read bytes: the screen shown on every pass,
// no wait once a key is there, and a timed wait that reads at least once.
#include "ansi/input_backend.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace zolm {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Keys that arrive one per wait for input, from a script; each wait's limit is noted.
class ScriptedInput : public InputBackend {
public:
    explicit ScriptedInput(std::vector<std::optional<KeyEvent>> arrivals)
        : arrivals_(arrivals.begin(), arrivals.end()) {}
    void show(const Screen&) override {}

    std::vector<std::optional<milliseconds>> limits;
    int takes = 0;
    std::deque<KeyEvent> read;

private:
    std::optional<KeyEvent> take_key(const Screen&) override {
        ++takes;
        if (read.empty()) return std::nullopt;
        const KeyEvent key = read.front();
        read.pop_front();
        return key;
    }
    void wait_for_input(std::optional<milliseconds> limit) override {
        limits.push_back(limit);
        if (arrivals_.empty()) return;
        if (arrivals_.front()) read.push_back(*arrivals_.front());
        arrivals_.pop_front();
    }

    std::deque<std::optional<KeyEvent>> arrivals_;
};

TEST(InputBackend, AnUntimedWaitWaitsWithoutLimitUntilAKeyIsRead) {
    ScriptedInput input({std::nullopt, std::nullopt, KeyEvent::key('a')});
    EXPECT_EQ(input.wait_key(Screen{}).codes[0], 'a');
    EXPECT_EQ(input.limits, (std::vector<std::optional<milliseconds>>(3, std::nullopt)));
    EXPECT_EQ(input.takes, 4) << "the screen is shown on every pass";
}

TEST(InputBackend, AKeyAlreadyReadComesAtOnceEvenWithNoTimeLeft) {
    ScriptedInput input({});
    input.read.push_back(KeyEvent::key('b'));
    const std::optional<KeyEvent> key = input.wait_key_for(Screen{}, 0ms);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->codes[0], 'b');
    EXPECT_TRUE(input.limits.empty());
}

TEST(InputBackend, ATimedWaitReadsOnceBeforeItGivesUp) {
    ScriptedInput nothing({std::nullopt, std::nullopt});
    EXPECT_EQ(nothing.wait_key_for(Screen{}, 0ms), std::nullopt);
    EXPECT_EQ(nothing.limits, (std::vector<std::optional<milliseconds>>{0ms}));

    // What the one read brought is taken, though the time is up.
    ScriptedInput typed({KeyEvent::key('c')});
    const std::optional<KeyEvent> key = typed.wait_key_for(Screen{}, -5ms);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->codes[0], 'c');
}

TEST(InputBackend, ALongTimedWaitIsLimitedToItsDeadline) {
    ScriptedInput input({std::nullopt, KeyEvent::key('d')});
    ASSERT_TRUE(input.wait_key_for(Screen{}, 10s).has_value());
    ASSERT_EQ(input.limits.size(), 2u);
    for (const auto& limit : input.limits) {
        ASSERT_TRUE(limit.has_value());
        EXPECT_GT(*limit, 9s);
        EXPECT_LE(*limit, 10s);
    }
    // Beyond a century, a century.
    ScriptedInput forever({KeyEvent::key('e')});
    ASSERT_TRUE(forever.wait_key_for(Screen{}, milliseconds::max()).has_value());
    ASSERT_TRUE(forever.limits.at(0).has_value());
    EXPECT_LE(*forever.limits[0], milliseconds(kLongestWait));
}

}  // namespace
}  // namespace zolm
