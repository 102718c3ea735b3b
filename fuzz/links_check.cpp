/*
 * Puts the same bytes through the unpacker, the link reader and the board reader, each with
 * properties of its own. The link check goes from link to record to link to record and compares
 * the two records, while the board check reads its links through the same reader before ranking
 * them. Nothing is kept between inputs, and the first failure ends the run.
 */
#include <cstddef>
#include <set>
#include <string_view>

#include "app/board.hpp"
#include "app/deflate.hpp"
#include "app/game_link.hpp"
#include "checks.hpp"

namespace zolm::fuzz {

namespace {

constexpr std::size_t kLimit = 4096;

bool same_record(const Record& a, const Record& b) {
    // Compares the key count first, so the loop can index both lists safely within their bounds.
    if (a.seed != b.seed || a.debug_value != b.debug_value || a.keys.size() != b.keys.size())
        return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i].count != b.keys[i].count || a.keys[i].codes != b.keys[i].codes) return false;
    return true;
}

// Unpacking stops at the limit, and keeps nothing of a stream it refused.
std::string check_inflate(std::string_view packed) {
    const Inflated out = inflate_raw(packed, kLimit);
    // This result says nothing about the bytes, so there is no property to test.
    if (out.result == Inflated::Result::Unavailable) return "";
    // Output may overshoot the limit by 64 KiB, so up to 4096 + 65536 = 69632 bytes pass.
    if (out.produced > kLimit + (64 << 10)) return "unpacked far past the limit";
    if (out.result == Inflated::Result::Done ? out.bytes.size() != out.produced : !out.bytes.empty())
        return "unpacked bytes that do not match how it ended";
    return "";
}

// A link that reads as a record is that record's link, and reads back the same.
std::string check_link(std::string_view link) {
    const RecordSource read = record_of_link(link);
    // A refused link is a valid outcome; only one that reads as a record has to survive the round
    // trip.
    if (!read.read.error.empty()) return "";
    const std::optional<std::string> again = record_link(read.read.record, "", read.key);
    if (!again) return "a record read from a link makes no link";
    const RecordSource back = record_of_link(*again);
    if (!back.read.error.empty() || !same_record(back.read.record, read.read.record) ||
        back.key != read.key)
        return "the link made of a link's record reads back otherwise";
    return "";
}

// Every entry is ranked, apart or refused, once; ranks go up from 1.
std::string check_board(std::string_view text) {
    std::vector<BoardGame> games;
    for (BoardEntry& entry : parse_board(text)) {
        if (entry.name.empty() || entry.name.front() == '#' ||
            entry.name.find_first_of(" \t\r\n") != std::string::npos)
            return "an entry's name is empty, a comment or has blanks";
        RecordRead read;
        // Only links are read here. Any other source gets an error in place of a record, so the
        // ranking also meets games that could not be read.
        if (is_link(entry.source)) read = record_of_link(entry.source).read;
        else read.error = "not read";
        games.push_back({std::move(entry), std::move(read)});
    }
    const BoardRanking board = rank_board(games);
    std::set<std::size_t> lines;
    for (const auto* rows : {&board.ranked, &board.apart}) {
        std::size_t rank = 1;
        for (const BoardRow& row : *rows) {
            // Equal ranks are allowed and each list starts afresh: 1, 1, 3 passes, while 2, 1 or
            // any 0 fails.
            if (row.rank < rank || row.rank == 0) return "ranks go down";
            if (rows == &board.ranked && row.seed != board.seed) return "another seed ranked";
            rank = row.rank;
            lines.insert(row.entry.line);
        }
    }
    for (const BoardRefusal& refusal : board.refused) lines.insert(refusal.entry.line);
    // A line number stands for its entry, so one missing from all three lists leaves the set
    // smaller than games.
    if (lines.size() != games.size()) return "an entry lost or listed twice";
    return "";
}

}  // namespace

std::string check_links(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string failure = check_inflate(text);
    // Wrapped as a link, the bytes get past the outer form to the code inside; the next call tries
    // them bare, which tests the form itself.
    if (failure.empty()) failure = check_link("#g=" + base64url(text));
    if (failure.empty()) failure = check_link(text);
    if (failure.empty()) failure = check_board(text);
    return failure;
}

}  // namespace zolm::fuzz
