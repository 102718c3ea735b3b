// Boards: the ranking order, and a board of good, damaged, foreign-seed and oversized
// entries ranked from their replays alone, as a table and as CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/board.hpp"
#include "app/board_text.hpp"
#include "app/deflate.hpp"
#include "app/game_link.hpp"
#include "app/game_reports.hpp"
#include "support/deflate_bomb.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Fills in what the order depends on and leaves the rest at its defaults, which is why the CSV
// test below finds 0 for rank, line and seed.
BoardRow row(const char* name, Outcome outcome, std::size_t day, double rating, std::size_t keys) {
    BoardRow r;
    r.entry.name = name;
    r.outcome = outcome;
    r.day = day;
    r.end.rating = rating;
    r.keys = keys;
    return r;
}

TEST(Board, WonByFewestDaysThenTheRestByRatingTiesByFewerKeys) {
    // Each pair settles one rule. The games won on day 40 rank by keys and not by rating, so 104.1
    // with 700 keys comes after 100.2 with 650. Among the others neither day nor outcome counts:
    // the lost game is last because of its 0.0, and the two at 55.5 are parted by 40 keys against
    // 41.
    std::vector<BoardRow> rows = {
        row("quit-high", Outcome::Quit, 3, 55.5, 40),
        row("won-late", Outcome::Won, 90, 100.0, 500),
        row("lost", Outcome::Lost, 20, 0.0, 90),
        row("won-early-more-keys", Outcome::Won, 40, 104.1, 700),
        row("unfinished-high", Outcome::Unfinished, 60, 99.9, 900),
        row("won-early", Outcome::Won, 40, 100.2, 650),
        row("quit-high-more-keys", Outcome::Quit, 2, 55.5, 41),
        row("won-early-again", Outcome::Won, 40, 101.0, 650),
    };
    // Sorts the rows in place and writes each one's rank into it.
    rank_rows(rows);
    std::vector<std::pair<std::string, std::size_t>> got;
    for (const BoardRow& r : rows) got.emplace_back(r.entry.name, r.rank);
    // Equal rows share a rank and use up the places behind them: 1, 1, then 3. They keep the order
    // in which they were listed.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"won-early", 1}, {"won-early-again", 1}, {"won-early-more-keys", 3},
        {"won-late", 4},  {"unfinished-high", 5}, {"quit-high", 6},
        {"quit-high-more-keys", 7}, {"lost", 8},
    };
    EXPECT_EQ(got, expected);
}

TEST(Board, EntriesAreNamesThenALinkOrAFile) {
    const std::vector<BoardEntry> entries = parse_board(
        "\xEF\xBB\xBF# the game of the day\r\n"
        "alice #g=abcd won in 3 days, trust me\r\n"
        "\n"
        "   \t\n"
        "  bob\tgames/my game.rec  \n"
        "carol\n"
        "# dave #g=abcd\n"
        "erin https://zolm.example/#g=abcd&k=3 (shared)");
    // An ASSERT, because the loop below indexes the expected rows by the number of entries found.
    ASSERT_EQ(entries.size(), 4U);
    const struct {
        std::size_t line;
        const char* name;
        // A link ends at the first blank and what follows is a remark, while a file name keeps its
        // inner spaces and loses only those at its ends. A name with no source is still an entry,
        // so that it can be refused with a reason.
        const char* source;
    } expected[] = {{2, "alice", "#g=abcd"},
                    {5, "bob", "games/my game.rec"},
                    {6, "carol", ""},
                    {8, "erin", "https://zolm.example/#g=abcd&k=3"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].line, expected[i].line);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].source, expected[i].source);
    }
}

// A name is outside text: one that a spreadsheet would take for a formula is written
// with the usual leading apostrophe, in a ranked row as in a refused one.
TEST(Board, CsvCellsThatWouldBeFormulasAreWrittenAsText) {
    // The apostrophe goes in before the CSV quoting, so in the HYPERLINK row it stands inside the
    // outer quotes. A leading tab or carriage return is written as a backslash and a letter, which
    // no longer begins a formula, and an equals sign further in does no harm.
    const struct {
        const char* name;
        const char* cell;
    } cases[] = {{"=1+1", "'=1+1"},         {"+SUM(A1)", "'+SUM(A1)"},
                 {"-2", "'-2"},             {"@A1", "'@A1"},
                 {"=HYPERLINK(\"x\",1)", "\"'=HYPERLINK(\"\"x\"\",1)\""},
                 {"\t=1", "\\t=1"},        {"\r=1", "\\r=1"},
                 {"a=b", "a=b"},            {"alice", "alice"}};
    for (const auto& c : cases) {
        BoardRanking board;
        board.seed = 18;
        board.ranked.push_back(row(c.name, Outcome::Won, 1, 100.0, 9));
        board.refused.push_back({{4, c.name, ""}, "no link or record file after the name"});
        // The output is read line by line: header, ranked row, refused row. That holds only while
        // no cell contains a raw line break.
        std::istringstream lines(board_csv(board));
        std::string header, ranked, refused;
        std::getline(lines, header);
        std::getline(lines, ranked);
        std::getline(lines, refused);
        EXPECT_TRUE(ranked.starts_with("ranked,0," + std::string(c.cell) + ",0,0,won,1,"))
            << ranked;
        // A refused row has its name, line and reason; the rank and the six columns from seed to
        // keys stay empty, so the reason still falls under its heading.
        EXPECT_EQ(refused, "refused,,"s + c.cell + ",4,,,,,,,no link or record file after the name");
    }
    BoardRanking board;
    board.refused.push_back({{1, "x", ""}, "@reason"});
    EXPECT_TRUE(board_csv(board).ends_with(",'@reason\n")) << "a reason is a cell as well";
}

// Writes a record file with at most the given number of keys, so a shorter count makes a game that
// breaks off early and a larger one simply writes them all.
std::string record_text(const Record& record, std::size_t keys) {
    std::string text = record_header(record.seed, record.debug_value);
    for (std::size_t i = 0; i < keys && i < record.keys.size(); ++i)
        text += record_key_line(record.keys[i]);
    return text;
}

class BoardFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip ends SetUp here and leaves out the test's body, but TearDown still runs, with
        // dir_ empty.
        if (!deflate_available()) GTEST_SKIP() << "the board holds links";
        std::string pattern = (fs::temp_directory_path() / "zolm-board-XXXXXX").string();
        // mkdtemp writes the chosen name over the Xs, so it needs a buffer it may change and not a
        // constant string.
        dir_ = ::mkdtemp(pattern.data());
        // Needed before any write() into it, since opening a file does not create its directory.
        fs::create_directory(dir_ / "games");
    }
    void TearDown() override {
        // Guards the case of a skipped SetUp, in which no directory was made.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a board reads it. Binary mode keeps the line ends as given.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Seed 18's games are the board's; seed 3's is ranked apart. Every figure is the
// replay's: keys after a game's end count for nothing, nor what an entry says.
TEST_F(BoardFile, GoodDamagedAndForeignEntriesRankedFromTheirReplays) {
    const Record victory = record_of(reference("victory.txt"));
    Record padded = victory;
    // Twenty keys after the victory: carol's row must equal alice's, with 592 keys and a shared
    // first rank.
    for (int i = 0; i < 20; ++i) padded.keys.push_back(KeyEvent::key('x'));
    // Two keys of the victory and five more make seven, but the table shows 6 for dan: the game
    // has ended by then and the last key is not counted.
    std::string quit = record_text(victory, 2);
    for (const char* key : {"119", "121", "120", "120", "120"}) quit += "key " + std::string(key) + "\n";
    write("games/alice.rec", record_text(victory, victory.keys.size()));
    write("games/carol.rec", record_text(padded, padded.keys.size()));
    write("games/bob.rec", record_text(victory, 300));
    write("games/dan.rec", quit);
    // The bad key is on the file's fifth line, the number that the refusal must name.
    write("games/fay.rec", "zolm-record 1\nseed 18\ndebug 0\nkey 103\nkey one\nkey 120\n");
    write("games/hana.rec", record_text(victory, 1));
    std::ifstream defeat(std::string(ZOLM_TEST_DATA) + "/defeat.rec");
    write("games/erin.rec", std::string(std::istreambuf_iterator<char>(defeat), {}));
    // The first 100 keys as a link in place of a file, so that both kinds of source end up in one
    // ranking.
    Record cut = victory;
    cut.keys.resize(100);
    const std::string jo = *record_link(cut, "https://zolm.example/");
    write("board.txt",
          "# seed 18, the long game\n"
          "alice games/alice.rec\n"
          "carol games/carol.rec\n"
          "bob games/bob.rec\n"
          "dan games/dan.rec\n"
          "erin games/erin.rec\n"
          "fay games/fay.rec\n"
          "gus\n"
          "hana games/hana.rec\n"
          "ike #g=" + base64url(deflate_bomb(260000)) + "\n"
          "jo " + jo + " won, really\n"
          "kim games/kim.rec\n");

    std::ostringstream err;
    const std::optional<std::string> table =
        board_report(path("board.txt"), ReportFormat::Table, err);
    ASSERT_TRUE(table) << err.str();
    // Refused entries belong to the report itself; a board that can be read leaves the error
    // stream empty.
    EXPECT_EQ(err.str(), "");
    const std::string dir = dir_.string();
    // Below the wins the rating decides: dan on day 1 with 30.0 stands above bob, who reached day
    // 49 with 7.9. The other seed starts again at rank 1. A long link is cut to 40 characters,
    // "#g=" and 37 more, before the dots.
    EXPECT_EQ(*table,
              "Seed 18: 5 games ranked by replaying them, 1 of another seed, 5 refused.\n"
              "Rank  Name   Seed  Ended       Day  Date        Rating  Keys\n"
              "   1  alice    18  won         100  1996.05.07  100.0%   592\n"
              "   1  carol    18  won         100  1996.05.07  100.0%   592\n"
              "   3  dan      18  quit          1  1996.01.28   30.0%     6\n"
              "   4  jo       18  unfinished   19  1996.02.16   19.3%   100\n"
              "   5  bob      18  unfinished   49  1996.03.16    7.9%   300\n"
              "Games of another seed, ranked apart:\n"
              "Rank  Name  Seed  Ended  Day  Date        Rating  Keys\n"
              "   1  erin     3  lost     1  1996.01.28    0.0%    12\n"
              "Refused:\n"
              "  fay (line 7): record file '" + dir + "/games/fay.rec', line 5: expected \"key C\" "
              "or \"key C C\" with codes 0 to 255, found \"key one\"\n"
              "  gus (line 8): no link or record file after the name\n"
              "  hana (line 9): its game ends before the first day\n"
              "  ike (line 10): link '#g=" + base64url(deflate_bomb(260000)).substr(0, 37) +
              "...': the game in it unpacks to more than 16 MiB, more than any record holds\n"
              "  kim (line 12): cannot open record file '" + dir +
              "/games/kim.rec': No such file or directory\n");

    const std::optional<std::string> csv = board_report(path("board.txt"), ReportFormat::Csv, err);
    ASSERT_TRUE(csv);
    std::istringstream lines(*csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "list,rank,name,line,seed,outcome,day,date,rating,keys,reason");
    std::getline(lines, line);
    EXPECT_EQ(line, "ranked,1,alice,2,18,won,100,1996.05.07,100.0,592,");
    // Skips carol, dan, jo and bob and stops at the fifth line read, the one game of the other
    // seed.
    for (int i = 0; i < 5; ++i) std::getline(lines, line);
    EXPECT_EQ(line, "another seed,1,erin,6,3,lost,1,1996.01.28,0.0,12,");
    std::getline(lines, line);
    // Only the start is compared, as the reason goes on with the temporary directory's name. It
    // opens with a quote because the text holds commas and quotes of its own.
    EXPECT_TRUE(line.starts_with("refused,,fay,7,,,,,,,\"record file '")) << line;
}

TEST_F(BoardFile, AnUnreadableBoardIsAnError) {
    std::ostringstream err;
    // The directory made in SetUp stands in for a board that cannot be read: there is no report at
    // all, and the reason goes to the error stream.
    EXPECT_EQ(board_report(path("games"), ReportFormat::Table, err), std::nullopt);
    EXPECT_EQ(err.str(), "zolm: cannot read board file '" + path("games") +
                             "': it is a directory, and a board is a regular file\n");
    // A board with nothing but a comment can be read, so it gives a report that says so and not an
    // error.
    write("empty.txt", "# nothing yet\n");
    EXPECT_EQ(board_report(path("empty.txt"), ReportFormat::Table, err),
              "No game on the board replays: 0 refused.\n");
}

}  // namespace
}  // namespace zolm::test
