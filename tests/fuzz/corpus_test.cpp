// Every input in the fuzz corpora, seeds and the inputs of past findings alike, is
// checked again here, so the normal suite keeps what the fuzzers once found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "checks.hpp"

namespace zolm::fuzz {
namespace {

struct Target {
    const char* name;
    std::string (*check)(Bytes);
    friend void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
};

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputHoldsItsProperties) {
    const std::filesystem::path dir = std::filesystem::path(ZOLM_FUZZ_CORPUS) / GetParam().name;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        const Bytes bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        EXPECT_EQ(GetParam().check(bytes), "") << entry.path();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(Target{"debug_file", check_debug_file},
                                           Target{"game", check_game},
                                           Target{"key_decoder", check_key_decoder},
                                           Target{"links", check_links},
                                           Target{"record", check_record}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolm::fuzz
