// The command line: a seed, help and version, everything else a usage error.
#include <gtest/gtest.h>

#include <vector>

#include "frame/command_line.hpp"

namespace zolm::test {
namespace {

using Action = CommandLine::Action;

// Feeds argument lists to the command line parser and compares the outcome of each. Both tests go
// through parse, which puts the program name in front, since the parser is handed a C argv whose
// entry 0 is not an argument. The table covers the action, the seed and the presence of an error
// text; the second test covers what that text has to mention.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zolm");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, Table) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        std::optional<std::uint64_t> seed;
    };
    // The seed's upper limit is tried from both sides: 18446744073709551615, 2^64 - 1, is
    // accepted, and the next number no longer fits 64 bits and has to be an error instead of
    // wrapping to 0.
    const Case cases[] = {
        {{}, Action::Play, std::nullopt},
        {{"--seed", "7"}, Action::Play, 7},
        {{"--seed=7"}, Action::Play, 7},
        {{"--seed", "0"}, Action::Play, 0},
        {{"--seed=18446744073709551615"}, Action::Play, UINT64_MAX},
        {{"--seed", "007"}, Action::Play, 7},
        {{"--help"}, Action::Help, std::nullopt},
        {{"--version"}, Action::Version, std::nullopt},
        {{"--seed"}, Action::UsageError, std::nullopt},
        {{"--seed="}, Action::UsageError, std::nullopt},
        {{"--seed", "18446744073709551616"}, Action::UsageError, std::nullopt},
        {{"--seed", "99999999999999999999"}, Action::UsageError, std::nullopt},
        {{"--seed", "-1"}, Action::UsageError, std::nullopt},
        {{"--seed", "+1"}, Action::UsageError, std::nullopt},
        {{"--seed", " 7"}, Action::UsageError, std::nullopt},
        {{"--seed", "7x"}, Action::UsageError, std::nullopt},
        {{"--seed", "0x10"}, Action::UsageError, std::nullopt},
        {{"--seed7"}, Action::UsageError, std::nullopt},
        {{"--Seed=7"}, Action::UsageError, std::nullopt},
        {{"-h"}, Action::UsageError, std::nullopt},
        {{"help"}, Action::UsageError, std::nullopt},
        {{""}, Action::UsageError, std::nullopt},
        {{"--seed", "3", "extra"}, Action::UsageError, std::nullopt},
    };
    for (const Case& k : cases) {
        std::string shown;
        // Brackets keep empty and padded arguments visible in a failure message, as in [--seed][
        // 7].
        for (const char* a : k.args) shown += std::string("[") + a + "]";
        const CommandLine c = parse(k.args);
        EXPECT_EQ(c.action, k.action) << shown;
        // Only Play rows compare the seed, so the nullopt in the other rows is not checked.
        if (k.action == Action::Play) {
            EXPECT_EQ(c.seed, k.seed) << shown;
        }
        if (k.action == Action::UsageError) {
            EXPECT_FALSE(c.error.empty()) << shown;
        }
    }
}

TEST(CommandLine, UsageErrorNamesTheArgument) {
    EXPECT_NE(parse({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    EXPECT_NE(parse({"--seed", "7x"}).error.find("7x"), std::string::npos);
}

}  // namespace
}  // namespace zolm::test
