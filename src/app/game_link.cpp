/*
 * Turns a game record into a link's fragment and back. On the way out, record_link writes the
 * record as text, packs it with deflate_raw and spells the bytes in base64url; link_text joins
 * that to the site and an optional number of keys. On the way in, read_link checks the fragment,
 * and record_of_link decodes, unpacks and parses it, each step building on the one before.
 * Failures on the way in come back as words in the result's error.
 */
#include "app/game_link.hpp"

#include <algorithm>
#include <cstdint>

#include "app/deflate.hpp"
#include "app/shown_text.hpp"

namespace zolm {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The most that deflate makes of a record at the limit: stored blocks of 65535 bytes,
// 5 more each. Anything packed larger is no record of ours, and is not unpacked.
constexpr std::size_t kPackedLimit = kRecordLimit + 5 * (kRecordLimit / 65535 + 1) + 1;

int sextet(char ch) {
    const std::size_t at = kAlphabet.find(ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool is_scheme_char(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '+' || ch == '-' || ch == '.';
}

std::string named(std::string_view link) { return "link '" + shown_name(link) + "'"; }

RecordSource failed(std::string error) {
    RecordSource source;
    source.read.error = std::move(error);
    return source;
}

// The fragment's parameters as the page reads them (name=value, '&' between, empty
// ones skipped): {g, k} or why not. A bare &race is the page's to read.
LinkRead read_fragment(std::string_view fragment) {
    LinkRead read;
    std::optional<std::string_view> code, key, race;
    bool other = false, twice = false;
    // A missing '&' gives npos, which min turns into the end; start then passes size and the loop
    // stops. "g=AB&&k=3" is read as "g=AB", an empty part and "k=3".
    for (std::size_t start = 0; start <= fragment.size();) {
        const std::size_t end = std::min(fragment.find('&', start), fragment.size());
        const std::string_view part = fragment.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t equals = std::min(part.find('='), part.size());
        const std::string_view name = part.substr(0, equals);
        // A name without '=' has equals at the part's end; the min keeps substr from starting
        // beyond it and throwing, and the value is empty.
        const std::string_view value = part.substr(std::min(equals + 1, part.size()));
        std::optional<std::string_view>* slot =
            name == "g" ? &code : name == "k" ? &key : name == "race" ? &race : nullptr;
        if (slot == nullptr) other = true;
        else if (slot->has_value()) twice = true;
        else *slot = value;
    }
    if (!code || other || twice || (race && !race->empty())) {
        read.error = "not a link to a game (its fragment is not #g=...)";
        return read;
    }
    // Four characters hold three bytes. A remainder of one would carry 6 bits, less than a byte,
    // so a whole code never has it.
    if (code->empty() || code->size() % 4 == 1 ||
        code->find_first_not_of(kAlphabet) != std::string_view::npos) {
        read.error = "the game in it is damaged: its code is cut or has been changed";
        return read;
    }
    read.link.code = std::string(*code);
    if (key) {
        // As the page reads it: one to nine digits.
        if (key->empty() || key->size() > 9 || key->find_first_not_of("0123456789") != std::string_view::npos) {
            read.error = "the key in it (&k=) is not a number of keys";
            return read;
        }
        std::size_t n = 0;
        // Nine digits reach 999999999 at most, which fits even a 32-bit size_t.
        for (const char digit : *key) n = n * 10 + static_cast<std::size_t>(digit - '0');
        read.link.key = n;
    }
    return read;
}

std::string record_text(const Record& record) {
    std::string text = record_header(record.seed, record.debug_value);
    for (const KeyEvent& key : record.keys) text += record_key_line(key);
    return text;
}

}  // namespace

bool is_link(std::string_view source) {
    if (source.substr(0, 3) == "#g=") return true;
    const std::size_t colon = source.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = source.substr(0, colon);
    const bool letter = (scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z');
    for (const char ch : scheme)
        if (!is_scheme_char(ch)) return false;
    return letter;
}

std::string base64url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char ch : bytes) {
        // Old bits fall off the top of the 32; only the lowest count bits still matter. A single
        // byte 77 gives 19, 'T', and leaves the bits 01, which are filled up with zeros to 16,
        // 'Q': "TQ".
        bits = (bits << 8) | static_cast<std::uint8_t>(ch);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 63];
        }
    }
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
    return out;
}

std::optional<std::string> from_base64url(std::string_view code) {
    if (code.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(code.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char ch : code) {
        const int value = sextet(ch);
        if (value < 0) return std::nullopt;
        // "TQ" gives 19 * 64 + 16 = 1232 in 12 bits; the upper 8 are 77 again and the 4 left over
        // are dropped.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 255);
        }
    }
    return out;  // the bits left over, fewer than 8, are padding
}

LinkRead read_link(std::string_view link) {
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos) {
        LinkRead read;
        read.error = "not a link to a game (it has no #g=...)";
        return read;
    }
    return read_fragment(link.substr(hash + 1));
}

std::string link_text(std::string_view site, const GameLink& link) {
    std::string text = std::string(site) + "#g=" + link.code;
    if (link.key) text += "&k=" + std::to_string(*link.key);
    return text;
}

std::optional<std::string> record_link(const Record& record, std::string_view site,
                                       std::optional<std::size_t> key) {
    const std::optional<std::string> packed = deflate_raw(record_text(record));
    if (!packed) return std::nullopt;
    return link_text(site, GameLink{base64url(*packed), key});
}

RecordSource record_of_link(std::string_view link, Inflater inflate) {
    // An inflater given by the caller works without zlib too; only the default one needs it.
    if (!inflate && !deflate_available()) return failed(named(link) + ": " + links_unavailable());
    if (!inflate) inflate = inflate_raw;
    const LinkRead read = read_link(link);
    if (!read.error.empty()) return failed(named(link) + ": " + read.error);
    const std::string too_large = named(link) +
                                  ": the game in it unpacks to more than 16 MiB, more than any "
                                  "record holds";
    // Measured from the length alone, before anything is decoded. The division rounds down, so the
    // estimate is never above the real size: 7 characters count as 3 bytes and decode to 5.
    if (read.link.code.size() / 4 * 3 > kPackedLimit) return failed(too_large);
    const std::optional<std::string> packed = from_base64url(read.link.code);
    // A default Inflated says Done, so a failed decoding has to be caught by testing packed itself
    // below.
    const Inflated inflated = packed ? inflate(*packed, kRecordLimit) : Inflated{};
    if (inflated.result == Inflated::Result::TooLarge) return failed(too_large);
    if (!packed || inflated.result != Inflated::Result::Done)
        return failed(named(link) + ": the game in it is damaged: it does not unpack to a record");
    RecordSource source;
    source.read = parse_record_as(inflated.bytes, "the record in " + named(link));
    source.key = read.link.key;
    return source;
}

RecordSource read_record_source(const std::string& source, ReplayTurn turn) {
    // The form of the name decides, before any file is looked for. A file whose name begins with
    // #g= can still be reached as "./#g=...".
    if (is_link(source)) return record_of_link(source);
    return RecordSource{read_record_file(source, turn), std::nullopt};
}

std::string links_unavailable() {
    return "this zolm was built without zlib, which links need (install zlib1g-dev and "
           "build it again)";
}

}  // namespace zolm
