#pragma once
// A game in a link, as the page writes one: the record packed by raw deflate and
// written in base64url in the address's fragment, SITE#g=CODE, with &k=N for the key
// to open it at (and &race for the page to race it; here the option says what is done). A link is outside input: its code is read only in base64url's
// alphabet, one packed beyond what any record could be is refused before it is
// unpacked, and unpacking stops at the size limit of a record file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/deflate.hpp"
#include "app/record_file.hpp"

namespace zolm {

// Whether an option's FILE is a link instead: a fragment ("#g=...") or an address
// ("https://...", "file:///..."). A file whose name begins so is written "./#g=...".
bool is_link(std::string_view source);

std::string base64url(std::string_view bytes);  // without padding, as the page writes it
// Nullopt for a character outside the alphabet or a length that no bytes have.
std::optional<std::string> from_base64url(std::string_view code);

struct GameLink {
    std::string code;                // CODE, base64url
    std::optional<std::size_t> key;  // N of &k=N
};

struct LinkRead {
    GameLink link;
    std::string error;  // empty when it is a link to a game
};

// The fragment of `link` (all of it, or what follows its '#').
LinkRead read_link(std::string_view link);

// `site` (may be empty) followed by the fragment.
std::string link_text(std::string_view site, const GameLink& link);

// The link of `record`, as the page's Share makes it: its text, packed. Nullopt in a
// build without zlib.
std::optional<std::string> record_link(const Record& record, std::string_view site,
                                       std::optional<std::size_t> key = std::nullopt);

// What an option names: a record file or a link; for a link, its &k=N.
struct RecordSource {
    RecordRead read;
    std::optional<std::size_t> key;
};

// The one way the options read a record: from the file, or unpacked from the link;
// `turn` offered while a file is read.
RecordSource read_record_source(const std::string& source, ReplayTurn turn = nullptr);

// How a link's code is unpacked: stopped past `limit` bytes, as inflate_raw is.
using Inflater = Inflated (*)(std::string_view packed, std::size_t limit);

// The same for a link alone, unpacked by `inflate` (none: this build's zlib; a page
// gives the browser's).
RecordSource record_of_link(std::string_view link, Inflater inflate = nullptr);

// Why links cannot be read or made in a build without zlib.
std::string links_unavailable();

}  // namespace zolm
