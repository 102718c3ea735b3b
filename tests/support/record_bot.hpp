#pragma once
// Long and random records: a player that picks each key from what waits (a menu, a
// question, a message), from a seed of its own, so that the same settings make the
// same record. Bursts of marker moves and ignored keys stand for the records that
// cost the most to replay; `endings` lets it upload, release and quit.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "app/record_file.hpp"

namespace zolm::test {

struct BotStyle {
    std::uint64_t choices = 1;  // the seed of the bot's own choices
    std::size_t keys = 1000;    // at most this many keys
    std::size_t bytes = std::numeric_limits<std::size_t>::max();  // nor a longer record file
    std::size_t longest_burst = 20;  // marker moves or ignored keys in one go
    bool endings = false;            // it may end the game (upload, release, quit)
    // Bursts anywhere, up to longest_burst; or all the keys left in one burst at the
    // first wait of this kind.
    enum class Only { Anywhere, ColourQuestion, DayMenu, WorkMenu, QuitQuestion } only =
        Only::Anywhere;
};

// The record of the game of `seed` as the bot plays it.
Record bot_record(std::uint64_t seed, std::int32_t debug_value, const BotStyle& style);

// The bytes of `record` as a record file.
std::string record_text(const Record& record);

}  // namespace zolm::test
