// The figures of each day: taken at each morning of the reference games, they are
// what that morning's screen shows; the table is aligned and the CSV parses.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <sstream>

#include "app/game_history.hpp"
#include "app/history_text.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

// An empty part after a closing separator is kept, though getline alone drops it: "a,b," gives a,
// b and an empty third. An empty last CSV field is therefore still counted; only an empty text
// gives no parts.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

// The lines of a text whose every line ends.
std::vector<std::string> lines_of(const std::string& text) {
    // A text that ends properly splits into its lines and one empty part, which is popped. If the
    // last line has no end, the test fails but goes on, and that unfinished line is popped
    // instead.
    std::vector<std::string> lines = split(text, '\n');
    EXPECT_TRUE(!lines.empty() && lines.back().empty()) << "the last line ends";
    if (!lines.empty()) lines.pop_back();
    return lines;
}

// The CSV as rows of named fields: every line has the header's number of fields.
std::vector<std::map<std::string, std::string>> parse_csv(const std::string& csv) {
    // Commas are cut without regard for quotes, so a value holding one shows up as a wrong number
    // of fields. An empty CSV has no header, and at(0) throws.
    const std::vector<std::string> lines = lines_of(csv);
    const std::vector<std::string> header = split(lines.at(0), ',');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i], ',');
        EXPECT_EQ(fields.size(), header.size()) << "line " << i + 1 << ": " << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t f = 0; f < header.size() && f < fields.size(); ++f)
            row[header[f]] = fields[f];
        rows.push_back(row);
    }
    return rows;
}

// from_chars stops at the first character that is no digit, so the end must be reached too: "12x"
// parses as 12 and is still refused. An empty text gives an error code.
bool whole_number(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// From column 45, where the status panel stands, trailing blanks cut.
std::string panel(const ExpectedScreen& screen, int row) {
    // Rows and columns count from 1, so column 45 is offset 44. On a blank panel row
    // find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty string.
    const std::string& text = screen.text[static_cast<std::size_t>(row - 1)];
    const std::string from = text.substr(44);
    return from.substr(0, from.find_last_not_of(' ') + 1);
}

bool begins(const ExpectedScreen& screen, int row, int column, const std::string& text) {
    return screen.text[static_cast<std::size_t>(row - 1)].compare(
               static_cast<std::size_t>(column - 1), text.size(), text) == 0;
}

class HistoryReference : public ::testing::TestWithParam<const char*> {};

TEST_P(HistoryReference, EachMorningIsWhatItsScreenShows) {
    const Transcript t = reference(GetParam());
    const GameHistory history = history_of(record_of(t));
    const bool debug = t.debug_bytes && t.debug_bytes->front() == '1';

    // The mornings: the first screen with the status panel, then every night's.
    std::vector<std::size_t> mornings, uploads;
    // The panel also stands on later screens of a day, so it marks a morning only while none has
    // been found; after that "The day is over." does. The index into the waits serves as the key
    // number, which lets these lists be compared directly with the history's.
    for (std::size_t i = 0; i < t.waits.size(); ++i) {
        if ((mornings.empty() && begins(t.waits[i], 5, 45, "Current date: ")) ||
            begins(t.waits[i], 1, 1, "The day is over."))
            mornings.push_back(i);
        if (begins(t.waits[i], 7, 3, "In this version:")) uploads.push_back(i);
    }
    std::vector<std::size_t> keys;
    for (const DayFigures& day : history.days) keys.push_back(day.key);
    EXPECT_EQ(keys, mornings);
    EXPECT_EQ(history.uploads, uploads);

    const auto rows = parse_csv(history_csv(history));
    ASSERT_EQ(rows.size(), mornings.size());
    std::size_t known_checked = 0;
    for (std::size_t d = 0; d < rows.size(); ++d) {
        // A copy, because operator[] needs a map that is not const. A column missing from the CSV
        // then reads as an empty string, which whole_number refuses.
        auto row = rows[d];
        const ExpectedScreen& morning = t.waits[mornings[d]];
        const std::string at = "day " + std::to_string(d + 1);
        EXPECT_EQ(row["day"], std::to_string(d + 1));
        EXPECT_EQ(row["key"], std::to_string(mornings[d])) << at;
        for (const char* number :
             {"minutes", "known_minor_bugs", "known_major_bugs", "known_minor_rfes",
              "known_major_rfes", "known_global_rfes", "found_minor_bugs", "found_major_bugs",
              "uploads"})
            EXPECT_TRUE(whole_number(row[number])) << at << " " << number << ": " << row[number];
        const int minutes = std::stoi(row["minutes"]);
        EXPECT_EQ(panel(morning, 1), "Fan loyalty: " + row["fan_loyalty"]) << at;
        EXPECT_EQ(panel(morning, 2), std::to_string(minutes / 60) + " hours " +
                                         std::to_string(minutes % 60) + " minutes left")
            << at;
        EXPECT_EQ(panel(morning, 3), "Current game rating: " + row["rating"] + "%") << at;
        EXPECT_EQ(panel(morning, 4), "Current ZOLM version: " + row["version"]) << at;
        EXPECT_EQ(panel(morning, 5), "Current date: " + row["date"]) << at;
        // Only a game whose "debug" file begins with 1 is held to show the found counts; in the
        // others those columns are just checked to be numbers.
        if (debug) {
            EXPECT_EQ(panel(morning, 8),
                      row["found_minor_bugs"] + "\\" + row["found_major_bugs"] + " found.")
                << at;
        }

        // The uploads of the day are the upload screens before the next morning.
        const std::size_t next = d + 1 < mornings.size() ? mornings[d + 1] : t.waits.size();
        // A day runs from its morning up to, but not including, the next one, and the last day to
        // the end of the waits, so no upload counts for two days.
        std::size_t day_uploads = 0;
        for (std::size_t u : uploads) day_uploads += u >= mornings[d] && u < next;
        EXPECT_EQ(row["uploads"], std::to_string(day_uploads)) << at;

        // The reports known that morning are what the work menu shows, when it is opened
        // before any action has spent time or discarded reports.
        for (std::size_t i = mornings[d]; i < next; ++i) {
            const ExpectedScreen& screen = t.waits[i];
            if (panel(screen, 2) != panel(morning, 2) || begins(screen, 20, 30, "Oh...")) break;
            // The menu is recognised by its words standing right after a count of the expected
            // width: they begin in column 46 after "7", in column 47 after "12".
            if (!begins(screen, 7, 45 + static_cast<int>(row["known_minor_rfes"].size()),
                        " minor RFE's are known."))
                continue;
            // The blank after the number is part of the match, so an expected 1 does not pass for
            // 12 on the screen.
            const auto known = [&](int r, const char* field) {
                return panel(screen, r).substr(0, row[field].size() + 1) == row[field] + " ";
            };
            EXPECT_TRUE(known(8, "known_major_rfes") && known(9, "known_global_rfes") &&
                        known(10, "known_minor_bugs") && known(11, "known_major_bugs"))
                << at << " at wait " << i + 1;
            ++known_checked;
            break;
        }
    }
    // A day without such a menu passes unchecked, so this game has to prove that the comparison
    // really ran, on at least eleven days; the break above allows one a day.
    if (std::string(GetParam()) == "victory.txt") {
        EXPECT_GT(known_checked, 10U);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, HistoryReference, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

TEST(History, TheTableIsAlignedAndSaysHowTheGameEnded) {
    const GameHistory victory = history_of(record_of(reference("victory.txt")));
    EXPECT_EQ(victory.outcome, Outcome::Won);
    const std::vector<std::string> lines = lines_of(history_table(victory));
    ASSERT_EQ(lines.size(), victory.days.size() + 4);  // the header, two notes, the end
    const std::size_t width = lines[0].size();
    for (std::size_t i = 1; i <= victory.days.size(); ++i)
        EXPECT_EQ(lines[i].size(), width) << lines[i];
    // The columns of the first day, under their names.
    EXPECT_EQ(lines[0], "Day  Key  Date        Time  Rating  Loyalty  Version  Known bugs  Known "
                        "RFE's  Found  Uploads");
    EXPECT_EQ(lines[1], "  1    2  1996.01.28  2:00   30.0%    25.00  Gamma 1         0\\0     "
                        "   0\\0\\0    0\\0        0");
    EXPECT_EQ(lines.back(), "Won on 1996.05.07, day 100, after 592 keys: rating 100.0%, fan "
                            "loyalty 100.00, version Gamma 2.");

    EXPECT_EQ(lines_of(history_table(history_of(record_of(reference("tour.txt"))))).back(),
              "Quit on 1996.02.10, day 13, after 201 keys: rating 20.8%, fan loyalty 19.67, "
              "version 1.01.");
}

// A record cut anywhere tells the same days as the whole game, up to where it ends.
TEST(History, ARecordsPrefixHasThePrefixOfTheDays) {
    const Record whole = record_of(reference("victory.txt"));
    const GameHistory all = history_of(whole);
    Record cut = whole;
    // Fewer than the 592 keys of the whole game, so the winning end is lost and the outcome must
    // become Unfinished.
    cut.keys.resize(300);
    const GameHistory part = history_of(cut);
    EXPECT_EQ(part.outcome, Outcome::Unfinished);
    EXPECT_EQ(part.keys, 300U);
    ASSERT_FALSE(part.days.empty());
    ASSERT_LT(part.days.size(), all.days.size());
    // The last day of the cut record is left out: some of its uploads may come after key 300, so
    // its count may rightly be lower than in the whole game.
    for (std::size_t d = 0; d + 1 < part.days.size(); ++d) {
        EXPECT_EQ(part.days[d].key, all.days[d].key);
        EXPECT_EQ(part.days[d].rating, all.days[d].rating);
        EXPECT_EQ(part.days[d].uploads, all.days[d].uploads);
    }
    EXPECT_EQ(lines_of(history_table(part)).back().substr(0, 31),
              "Unfinished: the record ends on ");

    Record none = whole;
    none.keys.resize(1);  // only the colour: before the first day
    EXPECT_EQ(history_table(history_of(none)),
              "Day  Key  Date  Time  Rating  Loyalty  Version  Known bugs  Known RFE's  Found  "
              "Uploads\nThe record ends after 1 key, before the first day.\n");
    // The first line end is also the last character: with no days, the CSV is its header alone.
    EXPECT_EQ(history_csv(history_of(none)).find('\n') + 1, history_csv(history_of(none)).size());
}

TEST(History, JsonHoldsTheDaysForThePage) {
    Record record = record_of(reference("victory.txt"));
    const std::string json = history_json(history_of(record));
    // The 48 characters break off inside a field name, so they fix the totals and the first day's
    // key but no more. The rating is held twice because the number 30 drops the decimal that the
    // text "30.0" keeps.
    EXPECT_EQ(json.substr(0, 48), "{\"keys\":592,\"outcome\":\"won\",\"days\":[{\"key\":2,\"da");
    EXPECT_NE(json.find("\"rating\":30,\"rating_text\":\"30.0\""), std::string::npos);
    EXPECT_NE(json.find("\"last\":{\"key\":592,"), std::string::npos);
    EXPECT_EQ(json.back(), '\n');
}

}  // namespace
}  // namespace zolm::test
