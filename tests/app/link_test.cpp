// Links to games: the page's own characters for the reference games, the fragment
// read as the page reads it, and every damaged, foreign or oversized link refused,
// the large ones without unpacking more than a record may hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/deflate.hpp"
#include "app/game_link.hpp"
#include "app/game_reports.hpp"
#include "app/game_start.hpp"
#include "app/seek.hpp"
#include "support/scripted_backend.hpp"
#include "support/deflate_bomb.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

bool same_record(const Record& a, const Record& b) {
    // The sizes are compared first, so one index is valid for both key lists below.
    if (a.seed != b.seed || a.debug_value != b.debug_value || a.keys.size() != b.keys.size())
        return false;
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i].count != b.keys[i].count || a.keys[i].codes != b.keys[i].codes) return false;
    return true;
}

// The packing is sound whatever the text, so a refusal has to come from reading the record inside.
// The result of deflate_raw is dereferenced unchecked, which needs a build with zlib.
std::string link_of_text(std::string_view text) { return "#g=" + base64url(*deflate_raw(text)); }

// The code has - and _ for the values 62 and 63, and no = padding. The bytes fb ff split into 62,
// 63 and 60, written -_8. The zero bytes need an explicit length, as the literal alone would end
// at the first.
TEST(Link, Base64urlAsThePageWritesIt) {
    const struct {
        std::string bytes, code;
    } cases[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"},
        {"\xfb\xff", "-_8"}, {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64url(c.bytes), c.code);
        EXPECT_EQ(from_base64url(c.code), c.bytes) << c.code;
    }
    // A single character left over after groups of four carries six bits, too few for a byte, so
    // "Z" and "Zm9vY" are refused.
    for (const char* bad : {"Z", "Zm9vY", "Zm+v", "Zm/v", "Zm9v=", "Zm 9"})
        EXPECT_EQ(from_base64url(bad), std::nullopt) << bad;
}

TEST(Link, WhatAnOptionTakesForALink) {
    for (const char* link : {"#g=abcd", "https://zolm.example/#g=abcd", "file:///tmp/index.html#g=x",
                             "http://x", "web+zolm://x"})
        EXPECT_TRUE(is_link(link)) << link;
    for (const char* file : {"game.rec", "#1.rec", "./#g=abcd", "g=abcd", "c:/games/a.rec",
                             "://x", "1http://x", "dir/http://x"})
        EXPECT_FALSE(is_link(file)) << file;
}

// Fields may come in either order and empty ones are skipped, but an unknown or repeated one
// refuses the link. k=0 is a key, distinct from having no k. Percent signs are not decoded, so
// ab%2B is a damaged code.
TEST(Link, TheFragmentReadAsThePageReadsIt) {
    const struct {
        const char* link;
        const char* code;
        std::optional<std::size_t> key;
        const char* error;
    } cases[] = {
        {"#g=abcd", "abcd", std::nullopt, ""},
        {"https://zolm.example/play/#g=ab-_&k=12", "ab-_", 12, ""},
        {"#k=0&g=abc", "abc", 0, ""},
        {"#g=abcd&&", "abcd", std::nullopt, ""},
        {"https://zolm.example/", "", std::nullopt, "not a link to a game (it has no #g=...)"},
        {"#k=3", "", std::nullopt, "not a link to a game (its fragment is not #g=...)"},
        {"#g=abcd&x=1", "", std::nullopt, "not a link to a game (its fragment is not #g=...)"},
        {"#g=abcd&g=abcd", "", std::nullopt, "not a link to a game (its fragment is not #g=...)"},
        {"#g=", "", std::nullopt, "the game in it is damaged: its code is cut or has been changed"},
        {"#g=abcde", "", std::nullopt, "the game in it is damaged: its code is cut or has been changed"},
        {"#g=ab%2B", "", std::nullopt, "the game in it is damaged: its code is cut or has been changed"},
        {"#g=abcd&k=", "", std::nullopt, "the key in it (&k=) is not a number of keys"},
        {"#g=abcd&k=-1", "", std::nullopt, "the key in it (&k=) is not a number of keys"},
        {"#g=abcd&k=1234567890", "", std::nullopt, "the key in it (&k=) is not a number of keys"},
    };
    for (const auto& c : cases) {
        const LinkRead read = read_link(c.link);
        EXPECT_EQ(read.error, c.error) << c.link;
        if (*c.error != '\0') continue;
        EXPECT_EQ(read.link.code, c.code) << c.link;
        EXPECT_EQ(read.link.key, c.key) << c.link;
    }
}

// A skip in SetUp keeps the test body from running, which lets these tests dereference the results
// of record_link and deflate_raw without a check.
class WithZlib : public ::testing::Test {
protected:
    void SetUp() override {
        if (!deflate_available()) GTEST_SKIP() << "a build without zlib makes no links";
    }
};

// The links the page's Share made of the same records (tests/data/links.txt).
TEST_F(WithZlib, TheReferenceGamesHaveThePagesLinks) {
    std::ifstream file(std::string(ZOLM_TEST_DATA) + "/links.txt");
    int games = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = line.substr(0, line.find(' '));
        const std::string link = line.substr(name.size() + 1);
        const Record record = name.ends_with(".rec")
                                  ? read_record_file(std::string(ZOLM_TEST_DATA) + "/" + name).record
                                  : record_of(reference(name));
        EXPECT_EQ(record_link(record, ""), link) << name;
        const RecordSource back = record_of_link(link);
        EXPECT_EQ(back.read.error, "") << name;
        EXPECT_TRUE(same_record(back.read.record, record)) << name;
        ++games;
    }
    // A missing or empty links.txt would compare nothing and pass, so the number of games is
    // checked too.
    EXPECT_EQ(games, 7);
}

TEST_F(WithZlib, DamagedAndForeignLinksAreRefused) {
    // With an empty site the link starts at #g=, so substr(3) leaves the code. Both altered
    // packings are encoded again as valid base64, so unpacking has to refuse them: one stream
    // stops short, the other has four bytes after its end.
    const std::string victory = *record_link(record_of(reference("victory.txt")), "");
    const std::string packed = *from_base64url(victory.substr(3));
    const std::string cut = "#g=" + base64url(packed.substr(0, packed.size() / 2));
    const std::string longer = "#g=" + base64url(packed + "junk");
    const struct {
        std::string link, error;
    } cases[] = {
        {"#g=AAAA", "the game in it is damaged: it does not unpack to a record"},
        {cut, "the game in it is damaged: it does not unpack to a record"},
        {longer, "the game in it is damaged: it does not unpack to a record"},
        {link_of_text("<b>hello</b>\n"),
         ", line 1: not a zolm record file (its first line is \"<b>hello</b>\", not \"zolm-record 1\")"},
        {link_of_text("zolm-record 1\nseed 7\ndebug 0\nkey 9999\nkey 1\n"),
         ", line 4: expected \"key C\" or \"key C C\" with codes 0 to 255, found \"key 9999\""},
    };
    for (const auto& c : cases) {
        // An unpacking failure names the link, a failure in the unpacked text names the record in
        // it. The quoted link stands in between, so only the two ends of the message are compared.
        const std::string error = record_of_link(c.link).read.error;
        EXPECT_TRUE(error.ends_with(c.error)) << error;
        EXPECT_TRUE(error.starts_with("link '#g=") || error.starts_with("the record in link '#g="))
            << error;
    }
}

TEST_F(WithZlib, UnpackingStopsAtTheLimit) {
    // This unpacks to 1 + 258 * 1000 = 258001 bytes, which the first limit just admits; a limit
    // one byte lower gives TooLarge.
    const std::string small = deflate_bomb(1000);
    const Inflated whole = inflate_raw(small, 1 + 258 * 1000);
    ASSERT_EQ(whole.result, Inflated::Result::Done);
    EXPECT_EQ(whole.bytes, std::string(1 + 258 * 1000, 'k'));
    EXPECT_EQ(inflate_raw(small, 258 * 1000).result, Inflated::Result::TooLarge);

    const std::string bomb = deflate_bomb(260000);  // 64 MiB from 413 kB
    const Inflated stopped = inflate_raw(bomb, kRecordLimit);
    EXPECT_EQ(stopped.result, Inflated::Result::TooLarge);
    // Unpacked whole, this would be 67,080,001 bytes. The bound leaves 64 KiB for the step that
    // crosses the limit, and the bytes made by then are not handed back.
    EXPECT_LE(stopped.produced, kRecordLimit + 65536) << "stops as soon as it passes the limit";
    EXPECT_TRUE(stopped.bytes.empty());

    const std::string too_large =
        ": the game in it unpacks to more than 16 MiB, more than any record holds";
    EXPECT_TRUE(record_of_link("#g=" + base64url(bomb)).read.error.ends_with(too_large));
    // Packed larger than any record packs: refused from its length, never unpacked
    // (unpacked, its zeros would be a damaged stream).
    const std::string zeros = "#g=" + std::string((kRecordLimit + kRecordLimit / 8) / 3 * 4, 'A');
    // At a limit of 16 MiB the code has 25,165,824 characters and decodes to 18,874,368 bytes, an
    // eighth over the limit. The short run of zeros on the next line gets the message for damage
    // instead, which keeps the two refusals apart.
    EXPECT_TRUE(record_of_link(zeros).read.error.ends_with(too_large));
    EXPECT_TRUE(record_of_link("#g=AAAAAAAA").read.error.ends_with("does not unpack to a record"));
}

TEST_F(WithZlib, LinkReportsWithTheSiteAndTheKey) {
    std::ostringstream err;
    const Record defeat = read_record_file(std::string(ZOLM_TEST_DATA) + "/defeat.rec").record;
    const std::string link = *record_link(defeat, "");
    // The key in the link is carried over behind the new site; in the next call an empty site
    // strips the one the link came with. The stream collects over all calls, so it is checked for
    // silence before the one that fails.
    EXPECT_EQ(link_report(link + "&k=7", "https://zolm.example/play/", err),
              "https://zolm.example/play/" + link + "&k=7\n");
    EXPECT_EQ(link_report("https://elsewhere.example/" + link, "", err), link + "\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(link_report(link, "https://zolm.example/#top", err), std::nullopt);
    EXPECT_EQ(err.str(), "zolm: the site's address 'https://zolm.example/#top' has a fragment "
                         "(#...), where the link puts the game\n");
}

// Keeps the titles the viewer gives.
class TitleCatcher : public ScriptedBackend {
public:
    using ScriptedBackend::ScriptedBackend;
    // The view need not outlive the call, so the title is copied into a string.
    void set_title(std::string_view title) override { titles.emplace_back(title); }
    std::vector<std::string> titles;
};

// As in the page, a link's &k=N opens the viewer at key N, paused; the game then goes
// on from there.
TEST_F(WithZlib, WatchingALinkBeginsAtItsKey) {
    const Record defeat = read_record_file(std::string(ZOLM_TEST_DATA) + "/defeat.rec").record;
    CommandLine command;
    command.watch_path = "https://zolm.example/" + *record_link(defeat, "", 5);
    std::ostringstream out, err;
    // Watching starts even though the path names no "debug" file, whose absence ends a new game
    // with status 2.
    auto prepared = prepare_game(command, "no-debug-file", 0, out, err);
    ASSERT_TRUE(std::holds_alternative<GameStart>(prepared)) << err.str();
    GameStart& start = std::get<GameStart>(prepared);
    EXPECT_EQ(start.watch_at, 5U);
    // The script holds one key, which answers the viewer's wait; the game's own wait then finds
    // none left.
    TitleCatcher terminal({KeyEvent::key('p')});
    EXPECT_EQ(play_prepared(terminal, start).status, 255);
    ASSERT_FALSE(terminal.titles.empty());
    EXPECT_EQ(terminal.titles[0], "zolm watching a link: key 5 of 12, day 1, x1, paused");
    EXPECT_TRUE(terminal.waits().at(0) == seek(defeat, 5).screen) << screen_text(terminal.waits()[0]);
    EXPECT_EQ(terminal.waits().size(), 2U) << "the viewer's wait, then the game's own at key 5";
}

TEST(Link, ABuildWithoutZlibRefusesLinksSayingSo) {
    if (deflate_available()) GTEST_SKIP() << "this build has zlib";
    std::ostringstream err;
    // The file is a readable record and #g=abcd below is a well-formed link, so the refusals can
    // only be about the build.
    EXPECT_EQ(link_report(std::string(ZOLM_TEST_DATA) + "/defeat.rec", "", err), std::nullopt);
    EXPECT_EQ(err.str(), "zolm: cannot make a link: " + links_unavailable() + "\n");
    EXPECT_EQ(record_of_link("#g=abcd").read.error, "link '#g=abcd': " + links_unavailable());
}

}  // namespace
}  // namespace zolm::test
