// The input a backend keeps: keys in order, and how long a wait may last while the
// bytes of a key are still coming.
#include <gtest/gtest.h>

#include "ansi/key_input.hpp"

namespace zolm::test {
namespace {

using std::chrono::milliseconds;
using Clock = KeyInput::Clock;

TEST(KeyInput, AWaitLastsNoLongerThanTheHeldBytesMay) {
    const Clock::time_point start{};
    KeyInput input;
    // Nothing held: the caller's limit, or none.
    EXPECT_EQ(input.wait(std::nullopt, start).timeout_ms, -1);
    EXPECT_EQ(input.wait(milliseconds(500), start).timeout_ms, 500);
    EXPECT_FALSE(input.wait(milliseconds(500), start).completes_held);

    input.feed("\x1b", start);  // Esc, or the start of a key
    struct Case {
        milliseconds later;
        std::optional<milliseconds> limit;
        int timeout_ms;
        bool completes_held;
    };
    const Case cases[] = {
        {milliseconds(0), std::nullopt, 30, true},
        {milliseconds(0), milliseconds(500), 30, true},
        {milliseconds(0), milliseconds(10), 10, false},  // the caller's end comes first
        // A tie: the wait ends the held bytes too, or the key would wait a second time.
        {milliseconds(0), milliseconds(30), 30, true},
        {milliseconds(25), milliseconds(5), 5, true},
        {milliseconds(25), milliseconds(4), 4, false},
        {milliseconds(25), std::nullopt, 5, true},
        {milliseconds(40), std::nullopt, 0, true},       // overdue: at once
    };
    for (const Case& c : cases) {
        const KeyInput::Wait wait = input.wait(c.limit, start + c.later);
        EXPECT_EQ(wait.timeout_ms, c.timeout_ms) << c.later.count();
        EXPECT_EQ(wait.completes_held, c.completes_held) << c.later.count();
    }
}

TEST(KeyInput, HeldBytesBecomeTheirKeyWhenTheyExpireOrTheRestComes) {
    KeyInput input;
    input.feed("x\x1b", Clock::time_point{});
    ASSERT_EQ(input.keys().size(), 1u);
    input.expire();
    ASSERT_EQ(input.keys().size(), 2u);
    EXPECT_EQ(input.keys()[1].codes[0], 27);

    input.clear();
    input.feed("\x1b[", Clock::time_point{});
    input.feed("A", Clock::time_point{});
    ASSERT_EQ(input.keys().size(), 1u);
    EXPECT_EQ(input.keys()[0].codes[1], 72);  // Up
    EXPECT_EQ(input.wait(std::nullopt, Clock::time_point{}).timeout_ms, -1);
}

}  // namespace
}  // namespace zolm::test
