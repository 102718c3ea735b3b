// The key decoder as one table: each row's bytes fed whole, split in two at every
// position, and byte by byte must all give the same keys.
#include "ansi/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zolm {
namespace {

// "13", "0,72", "INT" (Ctrl-C), space-separated; Ctrl-Z is "26".
std::string describe(const std::vector<KeyEvent>& inputs) {
    // One space goes between events and one comma between an event's codes, so a two-code key
    // reads "0,72" and cannot be mistaken for two keys, "0 72".
    std::string text;
    for (const KeyEvent& input : inputs) {
        if (!text.empty()) text += ' ';
        // Tested before the codes are read: an interrupt is told by its type alone, so a Ctrl-C
        // that came as the plain code 3 would give "3" and fail its row.
        if (input.type == KeyEvent::Type::Interrupt) {
            text += "INT";
        } else {
            // Only the first count entries of codes belong to the key; what lies after them is not
            // printed.
            for (int i = 0; i < input.count; ++i) {
                const int code = input.codes[static_cast<std::size_t>(i)];
                text += (i > 0 ? "," : "") + std::to_string(code);
            }
        }
    }
    return text;
}

// The name becomes part of a test's name, so it must be unique and made of letters, digits and
// underscores. The bytes are a std::string because a row may hold a zero byte, which a plain C
// string would end at.
struct Row {
    const char* name;
    std::string bytes;
    const char* keys;
    bool needs_wait;  // the last key is only known once no more bytes come
};

// The reported modifier is one more than a sum of bits: shift 1, alt 2, ctrl 4, super 8, caps lock
// 64, num lock 128. So 197 is 1+4+64+128, Ctrl with both locks on, and still Ctrl-C; 193 is the
// locks alone and leaves 97 as it is; 7 is alt with ctrl, which gives 0,255. A literal is split
// after a hex escape where the next character is a hex digit too, as in "a\x03" "b", or the escape
// would swallow it.
const std::vector<Row> kRows = {
    {"printable", "xX8 a~", "120 88 56 32 97 126", false},
    {"high_byte", "\xe9", "233", false},
    {"enter", "\r", "13", false},
    {"ctrl_j", "\n", "10", false},
    {"ctrl_enter_xterm", "\x1b[27;5;13~", "10", false},
    {"ctrl_enter_csi_u", "\x1b[13;5u", "10", false},
    // Modified keys reported as the keyboard protocol's CSI u and xterm's
    // modifyOtherKeys forms: the bytes a terminal sends without being asked.
    {"reported_escape", "\x1b[27ux\x1b[27;1u", "27 120 27", false},
    {"reported_ctrl_c", "\x1b[99;5u", "INT", false},
    {"reported_ctrl_c_xterm", "\x1b[27;5;99~", "INT", false},
    {"reported_ctrl_c_locks_shift", "\x1b[99;197u\x1b[67;6u", "INT INT", false},
    {"reported_ctrl_z", "\x1b[122;5u\x1b[27;5;122~", "26 26", false},
    {"reported_ctrl_j", "\x1b[106;5u\x1b[27;5;106~", "10 10", false},
    {"reported_ctrl_enter_keypad", "\x1b[57414;5u\x1b[27;5;13~", "10 10", false},
    {"reported_enter_shift_enter", "\x1b[13u\x1b[13;2u\x1b[27;2;13~\x1b[57414u", "13 13 13 13",
     false},
    {"reported_letters", "\x1b[120u\x1b[120;2u\x1b[27;2;88~\x1b[120;65u", "120 88 88 120",
     false},
    {"reported_ctrl_letters", "\x1b[97;5u\x1b[27;6;65~\x1b[32;5u\x1b[91;5u", "1 1 0,3 27",
     false},
    {"reported_keypad", "\x1b[57399u\x1b[57408u\x1b[57413u\x1b[57419u\x1b[57420;5u",
     "48 57 43 0,72 0,80", false},
    {"reported_alt_super_unknown", "\x1b[120;3u\x1b[27;3;120~\x1b[120;9u\x1b[13;7u",
     "0,255 0,255 0,255 0,255", false},
    {"reported_beyond_ascii_unknown", "\x1b[233u\x1b[57358u\x1b[0u\x1b[u",
     "0,255 0,255 0,255 0,255", false},
    {"reported_with_subfields_unknown", "\x1b[97:65;2u\x1b[97;1:3u\x1b[97;1;97u",
     "0,255 0,255 0,255", false},
    // Each table's first and last entries, and the codes just outside it: those are keys
    // nothing acts on (0,255), never a neighbour's key or whatever lies past the table.
    {"edges_keypad_reported", "\x1b[57398u\x1b[57399u\x1b[57416u\x1b[57417u\x1b[57426u\x1b[57427u",
     "0,255 48 44 0,75 0,83 0,255", false},
    {"edges_keypad_reported_xterm", "\x1b[27;1;57398~\x1b[27;5;57414~\x1b[27;1;57427~",
     "0,255 10 0,255", false},
    {"edges_function_numbers", "\x1b[0~\x1b[9~\x1b[10~\x1b[16~\x1b[22~\x1b[25~\x1b[200;2~",
     "0,255 0,255 0,255 0,255 0,255 0,255 0,255", false},
    {"edges_function_linux", "\x1b[[@\x1b[[A\x1b[[E\x1b[[F", "0,255 0,59 0,63 0,255", false},
    {"edges_keypad_ss3", "\x1bOi\x1bOj\x1bOy\x1bOz\x1bOW\x1bOY", "0,255 42 57 0,255 0,255 0,255",
     false},
    {"edges_keypad_ss3_not_csi", "\x1b[j\x1b[y\x1b[M\x1b[X", "0,255 0,255 0,255 0,255", false},
    {"edges_reported_codes", "\x1b[1u\x1b[127u\x1b[128u\x1b[27;1;127~\x1b[27;1;128~\x1b[27;1;0~",
     "1 127 0,255 127 0,255 0,255", false},
    // A number too large for an int is too large, not what it would wrap to (2^32 + 97).
    {"edges_reported_huge_code", "\x1b[4294967393u\x1b[27;5;4294967395~\x1b[97;4294967301u",
     "0,255 0,255 0,255", false},
    {"edges_reported_modifiers",
     "\x1b[97;1u\x1b[97;2u\x1b[97;6u\x1b[97;7u\x1b[97;193u\x1b[97;255u\x1b[97;256u\x1b[97;321u",
     "97 65 1 0,255 97 0,255 0,255 0,255", false},
    {"edges_reported_ctrl_ranges",
     "\x1b[64;5u\x1b[95;5u\x1b[97;5u\x1b[122;5u\x1b[51;5u\x1b[55;5u\x1b[56;5u\x1b[63;5u",
     "0,3 31 1 26 27 31 127 127", false},
    // The parameter bytes kept: 16 are read, a 17th makes the sequence no key.
    {"edges_parameter_length", "\x1b[0000000000000065u\x1b[00000000000000065u",
     "65 0,255", false},
    {"ctrl_at", std::string(1, '\0'), "0,3", false},
    {"ctrl_c", "a\x03" "b", "97 INT 98", false},
    {"ctrl_z", "\x1a", "26", false},
    {"arrows_csi", "\x1b[A\x1b[B\x1b[C\x1b[D", "0,72 0,80 0,77 0,75", false},
    {"arrows_ss3", "\x1bOA\x1bOB\x1bOC\x1bOD", "0,72 0,80 0,77 0,75", false},
    {"arrows_modified", "\x1b[1;5A\x1b[1;2B\x1bO5C\x1b[1;3D", "0,72 0,80 0,77 0,75", false},
    {"arrows_rxvt", "\x1b[a\x1bOb\x1b[c\x1bOd", "0,72 0,80 0,77 0,75", false},
    {"home", "\x1b[1~\x1b[7~\x1b[H\x1bOH\x1b[1;5H", "0,71 0,71 0,71 0,71 0,71", false},
    {"end", "\x1b[4~\x1b[8~\x1b[F\x1bOF", "0,79 0,79 0,79 0,79", false},
    {"page_ins_del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[5;5~", "0,73 0,81 0,82 0,83 0,73", false},
    {"f1_f4_ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P", "0,59 0,60 0,61 0,62 0,59", false},
    {"f1_f5_csi", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "0,59 0,60 0,61 0,62 0,63", false},
    {"f6_f12_csi", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     "0,64 0,65 0,66 0,67 0,68 0,133 0,134", false},
    {"f1_f5_linux", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "0,59 0,60 0,61 0,62 0,63", false},
    {"rxvt_shift_ctrl", "\x1b[2$\x1b[5^\x1b[23$\x1b[7^", "0,82 0,73 0,133 0,71", false},
    {"keypad_digits", "\x1bOp\x1bOq\x1bOu\x1bOx\x1bOy", "48 49 53 56 57", false},
    {"keypad_enter", "\x1bOM", "13", false},
    {"paste_markers_swallowed", "\x1b[200~hi\x1b[201~x", "104 105 120", false},
    {"unknown_csi", "\x1b[99~x", "0,255 120", false},
    {"unknown_private", "\x1b[?1;2c", "0,255", false},
    {"position_report_not_f3", "\x1b[24;80R", "0,255", false},
    {"alt_key", "\x1bx", "0,255", false},
    {"escape_intermediate", "\x1b(B", "0,255", false},
    {"unknown_ss3", "\x1bOZ", "0,255", false},
    {"linux_unknown", "\x1b[[Z", "0,255", false},
    {"overlong", "\x1b[" + std::string(200, '1') + "A" + "x", "0,255 120", false},
    {"cut_by_control", "\x1b[1;5\x03", "0,255 INT", false},
    {"cut_by_escape", "\x1b[12\x1b[B", "0,255 0,80", false},
    {"escape_then_control", "\x1b\r", "27 13", false},
    {"escape_escape_sequence", "\x1b\x1b[A", "27 0,72", false},
    {"lone_escape", "\x1b", "27", true},
    {"escape_escape", "\x1b\x1b", "27 27", true},
    {"key_then_escape", "x\x1b", "120 27", true},
    {"partial_csi", "\x1b[1;5", "0,255", true},
    {"partial_ss3", "\x1bO", "0,255", true},
    {"partial_linux", "\x1b[[", "0,255", true},
};

// Feeds the chunks, then lets time pass when something is held.
std::string decode(const std::vector<std::string>& chunks, bool expect_wait) {
    // A new decoder for each call, so bytes held from one way of cutting a row cannot change the
    // next.
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    // A chunk that ends inside a sequence may give no key; the key then comes from a later chunk
    // or from expire().
    for (const std::string& chunk : chunks) {
        const std::vector<KeyEvent> got = decoder.feed(chunk);
        out.insert(out.end(), got.begin(), got.end());
    }
    // Asked before expire() empties the decoder. A row that needs no wait must have given out its
    // last key already, or the player would see it only after a delay. This is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(decoder.pending(), expect_wait);
    // Called for every row, also where nothing is held: a key invented here would show up as one
    // too many in the result. For "x" and then Esc, feed() gives 120 and this call adds the 27.
    const std::vector<KeyEvent> late = decoder.expire();
    out.insert(out.end(), late.begin(), late.end());
    EXPECT_FALSE(decoder.pending());
    return describe(out);
}

// Holds no state of its own; it only hands the test one row of the table.
class KeyDecoderTable : public ::testing::TestWithParam<Row> {};

// The expected keys and the expected wait are the same for every way of cutting, since reads from
// a terminal may break a sequence anywhere.
TEST_P(KeyDecoderTable, WholeSplitAndByteByByte) {
    const Row& row = GetParam();
    EXPECT_EQ(decode({row.bytes}, row.needs_wait), row.keys) << "fed whole";
    // Cuts run from 1 to size - 1, so neither half is empty, and a row of one byte has no cut. Esc
    // [ A is cut after Esc and after the bracket; no time passes between the halves, so the Esc
    // must be held and not given out as 27.
    for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
        const std::vector<std::string> halves = {row.bytes.substr(0, cut), row.bytes.substr(cut)};
        EXPECT_EQ(decode(halves, row.needs_wait), row.keys)
            << "split after byte " << cut;
    }
    std::vector<std::string> bytes;
    // Builds a string of length one from the character itself, which keeps the zero byte of the
    // ctrl_at row; going through a C string would lose it.
    for (char ch : row.bytes) bytes.emplace_back(1, ch);
    EXPECT_EQ(decode(bytes, row.needs_wait), row.keys) << "byte by byte";
}

// The last argument names each test after its row, so a failure shows "lone_escape" and not an
// index that shifts when a row is added.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Had the held bytes survived reset(), the A would complete Esc [ 1 ; A, an Up key, and give
// "0,72"; as a plain letter it gives "65".
TEST(KeyDecoder, ResetForgetsAHeldSequence) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[1;").empty());
    decoder.reset();
    EXPECT_EQ(describe(decoder.feed("A")), "65");
}

}  // namespace
}  // namespace zolm
