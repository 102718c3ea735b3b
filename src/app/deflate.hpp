#pragma once
// Raw deflate, as a game's link packs its record: the browser's "deflate-raw" with
// zlib's defaults, so that a link made here has the characters a page makes. The one
// file that knows zlib; a build without it packs and unpacks nothing, and says so.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zolm {

// False in a build without zlib.
bool deflate_available();

// `text` packed; nullopt in a build without zlib.
std::optional<std::string> deflate_raw(std::string_view text);

struct Inflated {
    enum class Result { Done, TooLarge, Damaged, Unavailable };
    Result result = Result::Done;
    std::string bytes;         // all of them, when Done
    std::size_t produced = 0;  // bytes unpacked before it stopped
};

// `packed` unpacked. It stops as soon as more than `limit` bytes have come out, so
// that a small input never makes a large output. A stream cut short or followed by
// more bytes is damaged.
Inflated inflate_raw(std::string_view packed, std::size_t limit);

}  // namespace zolm
