#pragma once
// A reference game as the record its keys would have made.
#include <string>

#include "app/debug_file.hpp"
#include "app/record_file.hpp"
#include "support/transcript.hpp"

namespace zolm::test {

// Its seed, the number of its "debug" file and its key presses (a Ctrl-C is none).
inline Record record_of(const Transcript& t) {
    Record record{t.seed, parse_debug_file(t.debug_bytes.value_or("")).value, {}};
    for (const TranscriptKey& key : t.keys)
        if (key.event.type == KeyEvent::Type::Key) record.keys.push_back(key.event);
    return record;
}

inline Transcript reference(const std::string& file) {
    return load_transcript(std::string(ZOLM_TEST_DATA) + "/" + file);
}

}  // namespace zolm::test
