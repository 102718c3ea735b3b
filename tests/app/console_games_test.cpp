// The reference games on the Windows console backend over a console double, the keys
// typed as the console's records: every wait's screen in the console's cells (or, on a
// console that reads escape sequences, on the terminal they draw), then the exit
// status and the last screen.
#include <gtest/gtest.h>

#include <string>

#include "app/debug_file.hpp"
#include "days/game_flow.hpp"
#include "support/fake_console.hpp"
#include "support/transcript.hpp"
#include "windows/console_backend.hpp"

namespace zolm::test {
namespace {

class ConsoleGames : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleGames, EveryWaitShowsInTheConsole) {
    const Transcript t = load_transcript(std::string(ZOLM_TEST_DATA) + "/" + GetParam());
    for (Escapes escapes : {Escapes::Refused, Escapes::Read}) {
        SCOPED_TRACE(escapes == Escapes::Read ? "escape sequences" : "cells");
        FakeConsole console({.escapes = escapes});
        for (const TranscriptKey& key : t.keys) console.type(key.event);
        ProgramEnd end;
        {
            ConsoleBackend backend(console, ConsoleBackend::Output::Screen);
            end = play_game(backend, t.seed, parse_debug_file(t.debug_bytes.value_or("")).value);
        }
        EXPECT_EQ(end.status, t.exit_status);
        ASSERT_EQ(console.reads().size(), t.keys.size());
        for (std::size_t i = 0; i < t.keys.size(); ++i)
            ASSERT_EQ(compare_screen(console.reads()[i], t.waits[i]), "")
                << "at wait " << i + 1 << " (key " << t.keys[i].name << ")";
        const Screen last = escapes == Escapes::Read ? console.terminal().screen() : console.cells();
        EXPECT_EQ(compare_screen(last, t.final_screen, false), "");
        if (escapes == Escapes::Read) {
            EXPECT_EQ(console.terminal().errors(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, ConsoleGames, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

}  // namespace
}  // namespace zolm::test
