// Terminal bytes cut into reads anyhow, with time passing after some reads: the
// decoder must give well-formed keys, the same ones however the bytes were cut.
#include <algorithm>
#include <string_view>
#include <vector>

#include "ansi/key_decoder.hpp"
#include "checks.hpp"

namespace zolm::fuzz {

namespace {

constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kCtrlZ = 26;

// One read from the terminal, and whether the escape wait ran out after it.
struct Read {
    std::string_view bytes;
    bool pause = false;
};

std::vector<Read> split(Bytes input) {
    std::vector<Read> reads;
    std::size_t i = 0;
    while (i < input.size()) {
        const std::uint8_t control = input[i++];
        const std::size_t length = std::min<std::size_t>(control & 0x0Fu, input.size() - i);
        reads.push_back({{reinterpret_cast<const char*>(input.data() + i), length},
                         (control & 0x80u) != 0});
        i += length;
    }
    return reads;
}

bool same(const KeyEvent& a, const KeyEvent& b) {
    return a.type == b.type && a.count == b.count && a.codes == b.codes;
}

std::string describe(const KeyEvent& input) {
    if (input.type == KeyEvent::Type::Interrupt) return "Ctrl-C";
    std::string text = "key";
    for (int i = 0; i < input.count && i < 2; ++i)
        text += " " + std::to_string(input.codes[static_cast<std::size_t>(i)]);
    return text;
}

void append(std::vector<KeyEvent>& to, const std::vector<KeyEvent>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Feeds the reads as they are cut; returns every event in order.
std::vector<KeyEvent> decode_as_read(const std::vector<Read>& reads) {
    KeyDecoder decoder;
    std::vector<KeyEvent> events;
    for (const Read& read : reads) {
        append(events, decoder.feed(read.bytes));
        if (read.pause) append(events, decoder.expire());
    }
    append(events, decoder.expire());
    return events;
}

// Feeds one byte at a time, checking each byte's own events on the way.
std::string decode_by_byte(const std::vector<Read>& reads, std::vector<KeyEvent>& events) {
    KeyDecoder decoder;
    for (const Read& read : reads) {
        for (char ch : read.bytes) {
            const auto byte = static_cast<std::uint8_t>(ch);
            const bool inside = decoder.pending();
            const std::vector<KeyEvent> out = decoder.feed(std::string_view(&ch, 1));
            const bool printable = byte >= 0x20 && byte < 0x7f;
            const KeyEvent itself = KeyEvent::key(byte);
            if (!inside && printable && !(out.size() == 1 && same(out[0], itself)))
                return "printable byte " + std::to_string(byte) + " outside a sequence is not "
                       "itself";
            // Only the end of a reported key ("CSI 117 u", "CSI 27;1;126 ~") may be
            // the key it ends.
            const bool reports = byte == 'u' || byte == '~';
            if (inside && printable && !reports)
                for (const KeyEvent& event : out)
                    if (same(event, itself))
                        return "byte " + std::to_string(byte) + " of a sequence came out as a key";
            append(events, out);
        }
        if (read.pause) {
            append(events, decoder.expire());
            if (decoder.pending()) return "still inside a sequence after the escape wait";
        }
    }
    append(events, decoder.expire());

    // Whatever came before, a decoder whose wait ran out reads the next keys cleanly.
    const std::vector<KeyEvent> next = decoder.feed("\x1b[Ax");
    if (next.size() != 2 || !same(next[0], KeyEvent::extended(72)) ||
        !same(next[1], KeyEvent::key('x')))
        return "Up and x after the stream did not come out as Up and x";
    return "";
}

std::string check_events(const std::vector<KeyEvent>& events, const std::vector<Read>& reads) {
    std::size_t ctrl_c = 0;
    std::size_t ctrl_z = 0;
    bool escapes = false;
    for (const Read& read : reads)
        for (char ch : read.bytes) {
            ctrl_c += static_cast<std::uint8_t>(ch) == kCtrlC;
            ctrl_z += static_cast<std::uint8_t>(ch) == kCtrlZ;
            escapes = escapes || ch == '\x1b';
        }
    std::size_t interrupts = 0;
    std::size_t suspends = 0;
    for (const KeyEvent& event : events) {
        interrupts += event.type == KeyEvent::Type::Interrupt;
        suspends += event.is_key(kCtrlZ);
        if (event.type != KeyEvent::Type::Key) continue;
        // An extended key is 0 and one code; a plain key one code that is not 0.
        const KeyEvent& key = event;
        const bool well_formed = key.type == KeyEvent::Type::Key &&
                                 (key.count == 2 ? key.codes[0] == 0
                                                 : key.count == 1 && key.codes[0] != 0);
        if (!well_formed) return "ill-formed event: " + describe(event);
    }
    // Ctrl-C and Ctrl-Z act even in the middle of a sequence; a terminal may also
    // report them as sequences of their own, which needs an ESC.
    if (interrupts < ctrl_c || (!escapes && interrupts != ctrl_c))
        return "Ctrl-C bytes and interrupts differ in number";
    if (suspends < ctrl_z || (!escapes && suspends != ctrl_z))
        return "Ctrl-Z bytes and suspends differ in number";
    return "";
}

}  // namespace

std::string check_key_decoder(Bytes bytes) {
    const std::vector<Read> reads = split(bytes);
    std::vector<KeyEvent> by_byte;
    if (std::string failure = decode_by_byte(reads, by_byte); !failure.empty()) return failure;
    if (std::string failure = check_events(by_byte, reads); !failure.empty()) return failure;

    const std::vector<KeyEvent> as_read = decode_as_read(reads);
    if (as_read.size() != by_byte.size())
        return "cut into reads: " + std::to_string(as_read.size()) + " events, byte by byte " +
               std::to_string(by_byte.size());
    for (std::size_t i = 0; i < as_read.size(); ++i)
        if (!same(as_read[i], by_byte[i]))
            return "event " + std::to_string(i + 1) + ": " + describe(as_read[i]) +
                   " cut into reads, " + describe(by_byte[i]) + " byte by byte";
    return "";
}

}  // namespace zolm::fuzz
