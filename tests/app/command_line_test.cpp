// The command line: a seed, record and replay files, help and version, everything else a
// usage error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/command_line.hpp"
#include "app/options.hpp"

namespace zolm::test {
namespace {

using Action = CommandLine::Action;

// The program name goes in front, as in a real argv, on the helper's own copy of the list, so
// `parse({})` passes a count of 1. No null pointer follows the last argument here, so the parser
// has to stop at the count.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zolm");
    return parse_command_line(static_cast<int>(args.size()), args.data());
}

// Each row is one whole command line. The two seeds above the range guard against silent wrapping:
// in 64-bit arithmetic 18446744073709551616 would become 0 and 99999999999999999999 would become
// 7766279631452241919, both of which look like good seeds.
TEST(CommandLine, Table) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        // Empty means that no seed was given, which must stay distinct from 0, a seed like any
        // other.
        std::optional<std::uint64_t> seed;
    };
    const Case cases[] = {
        {{}, Action::Play, std::nullopt},
        {{"--seed", "7"}, Action::Play, 7},
        {{"--seed=7"}, Action::Play, 7},
        {{"--seed", "0"}, Action::Play, 0},
        {{"--seed=18446744073709551615"}, Action::Play, UINT64_MAX},
        {{"--seed", "007"}, Action::Play, 7},
        {{"--help"}, Action::Help, std::nullopt},
        {{"--version"}, Action::Version, std::nullopt},
        {{"--seed"}, Action::UsageError, std::nullopt},
        {{"--seed="}, Action::UsageError, std::nullopt},
        {{"--seed", "18446744073709551616"}, Action::UsageError, std::nullopt},
        {{"--seed", "99999999999999999999"}, Action::UsageError, std::nullopt},
        {{"--seed", "-1"}, Action::UsageError, std::nullopt},
        {{"--seed", "+1"}, Action::UsageError, std::nullopt},
        {{"--seed", " 7"}, Action::UsageError, std::nullopt},
        {{"--seed", "7x"}, Action::UsageError, std::nullopt},
        {{"--seed", "0x10"}, Action::UsageError, std::nullopt},
        {{"--seed7"}, Action::UsageError, std::nullopt},
        {{"--Seed=7"}, Action::UsageError, std::nullopt},
        {{"-h"}, Action::UsageError, std::nullopt},
        {{"help"}, Action::UsageError, std::nullopt},
        {{""}, Action::UsageError, std::nullopt},
        {{"--seed", "3", "extra"}, Action::UsageError, std::nullopt},
    };
    for (const Case& k : cases) {
        // The brackets keep blanks and empty arguments visible when a row fails: `--seed` with `
        // 7` shows as `[--seed][ 7]`, and a single empty argument as `[]`.
        std::string shown;
        for (const char* a : k.args) shown += std::string("[") + a + "]";
        const CommandLine c = parse(k.args);
        EXPECT_EQ(c.action, k.action) << shown;
        // The seed counts only when a game is to be played; the rows for help, version and errors
        // leave it unchecked.
        if (k.action == Action::Play) {
            EXPECT_EQ(c.seed, k.seed) << shown;
        }
        if (k.action == Action::UsageError) {
            EXPECT_FALSE(c.error.empty()) << shown;
        }
    }
}

TEST(CommandLine, LinesGoWithEveryWayToPlay) {
    EXPECT_FALSE(parse({}).lines);
    // The first list spells out its type because the element type is deduced from it; the bare
    // braces after it are converted to that type. The rows put the option before, after and
    // between others, and give it twice, which is no error.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--lines"}, {"--seed", "7", "--lines"},
          {"--lines", "--replay", "a.rec", "--record", "b.rec"}, {"--watch=a.rec", "--lines"},
          {"--lines", "--lines"}}) {
        const CommandLine c = parse(args);
        EXPECT_EQ(c.action, Action::Play) << c.error;
        EXPECT_TRUE(c.lines);
    }
    // The option is a plain switch, so a value attached to it makes the whole argument unknown,
    // and the message quotes it with its `=1`.
    EXPECT_EQ(parse({"--lines=1"}).error, "unknown argument '--lines=1'");
}

TEST(CommandLine, UsageErrorNamesTheArgument) {
    EXPECT_NE(parse({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    // Here the bad value has to be named, not merely the option it was given to.
    EXPECT_NE(parse({"--seed", "7x"}).error.find("7x"), std::string::npos);
}

// An argument quoted in a message never reaches the terminal as a control: it would
// retitle or clear it. Letters stay as they are.
TEST(CommandLine, MessagesSpellOutControlBytes) {
    // Messages are compared whole. The backslash is doubled so that a typed one can't be mistaken
    // for a spelled-out byte. Literals such as `"--\x9b" "2J"` are split because a hex escape
    // takes in every hex digit that follows, and would swallow the 2.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--seed", "\x1b]0;x\a\x1b[2J"},
         "'\\x1b]0;x\\x07\\x1b[2J' is not a seed (a whole number from 0 to "
         "18446744073709551615)"},
        {{"--x\r\t\\"}, "unknown argument '--x\\r\\t\\\\'"},
        {{"--été"}, "unknown argument '--été'"},
        // C1 controls: a lone byte (CSI in an 8-bit terminal) and in UTF-8; a cut letter.
        {{"--\x9b" "2J"}, "unknown argument '--\\x9b2J'"},
        {{"--\xc2\x9b" "2J"}, "unknown argument '--\\xc2\\x9b2J'"},
        {{"--\xc3"}, "unknown argument '--\\xc3'"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(parse(args).error, error);
}

TEST(CommandLine, RecordAndReplayFiles) {
    struct Case {
        std::vector<const char*> args;
        // Rows that expect an error leave both empty, since the paths are compared only when the
        // game is played.
        std::optional<std::string> record, replay;
        std::string error_part;  // empty: the game is played
    };
    // An option that needs a file takes the next argument whatever it looks like, so `--replay
    // --seed` replays a file named `--seed` and gives no seed. A lone `-` is refused, but `./-`
    // still reaches a file of that name.
    const Case cases[] = {
        {{"--record", "game.rec"}, "game.rec", std::nullopt, ""},
        {{"--record=game.rec", "--seed", "3"}, "game.rec", std::nullopt, ""},
        {{"--replay", "old.rec", "--record", "new.rec"}, "new.rec", "old.rec", ""},
        {{"--replay", "--seed"}, std::nullopt, "--seed", ""},  // a file may have any name
        {{"--record"}, std::nullopt, std::nullopt, "'--record' needs a file name"},
        {{"--replay="}, std::nullopt, std::nullopt, "'--replay' needs a file name"},
        {{"--seed", "1", "--replay", "a.rec"}, std::nullopt, std::nullopt, "together"},
        {{"--replay", "a.rec", "--seed=1"}, std::nullopt, std::nullopt, "together"},
        {{"--records", "a"}, std::nullopt, std::nullopt, "unknown argument '--records'"},
        // Standard input and output are the keys and the screen, not a record.
        {{"--record", "-"}, std::nullopt, std::nullopt, "'--record' needs a file name, not '-'"},
        {{"--replay=-"}, std::nullopt, std::nullopt, "'--replay' needs a file name, not '-'"},
        {{"--record", "./-"}, "./-", std::nullopt, ""},
        // One record at a time; a watched one brings its seed as a replayed one does.
        {{"--watch", "a.rec", "--replay", "b.rec"}, std::nullopt, std::nullopt,
         "options '--replay' and '--watch' cannot be used together"},
        {{"--watch=a.rec", "--seed", "1"}, std::nullopt, std::nullopt,
         "options '--seed' and '--watch' cannot be used together"},
        {{"--watch", "-"}, std::nullopt, std::nullopt, "'--watch' needs a file name, not '-'"},
        {{"--watch"}, std::nullopt, std::nullopt, "'--watch' needs a file name"},
    };
    for (const Case& k : cases) {
        std::string shown;
        for (const char* a : k.args) shown += std::string("[") + a + "]";
        const CommandLine c = parse(k.args);
        if (!k.error_part.empty()) {
            EXPECT_EQ(c.action, Action::UsageError) << shown;
            // A part of the message is enough, so a row can check just the word `together` without
            // fixing the rest of the sentence.
            EXPECT_NE(c.error.find(k.error_part), std::string::npos) << shown << ": " << c.error;
            continue;
        }
        EXPECT_EQ(c.action, Action::Play) << shown << ": " << c.error;
        EXPECT_EQ(c.record_path, k.record) << shown;
        EXPECT_EQ(c.replay_path, k.replay) << shown;
        // No row that plays uses `--watch`, so a path here would have leaked from another option.
        // The watched game is checked after the loop.
        EXPECT_EQ(c.watch_path, std::nullopt) << shown;
    }
    const CommandLine watch = parse({"--watch", "old.rec", "--record=new.rec"});
    EXPECT_EQ(watch.action, Action::Play) << watch.error;
    EXPECT_EQ(watch.watch_path, "old.rec");
    EXPECT_EQ(watch.record_path, "new.rec");
    // Watching and replaying fill separate fields; a watched record must not show up as a replayed
    // one as well.
    EXPECT_EQ(watch.replay_path, std::nullopt);
}

// --history tells of a record and plays none; --daily picks the seed; each goes only
// with what makes sense beside it.
TEST(CommandLine, HistoryCsvAndDaily) {
    const CommandLine history = parse({"--history", "a.rec"});
    EXPECT_EQ(history.action, Action::History) << history.error;
    EXPECT_EQ(history.history_path, "a.rec");
    EXPECT_EQ(history.report_format, ReportFormat::Table);
    // `--csv` stands before the option it depends on, so whether it is allowed can be judged only
    // once the whole line has been read.
    const CommandLine csv = parse({"--csv", "--history=a.rec"});
    EXPECT_EQ(csv.action, Action::History) << csv.error;
    EXPECT_EQ(csv.report_format, ReportFormat::Csv);
    const CommandLine daily = parse({"--daily", "--record", "d.rec"});
    EXPECT_EQ(daily.action, Action::Play) << daily.error;
    EXPECT_TRUE(daily.daily);
    // The parser reports the daily game by its flag alone and leaves the seed empty; the seed is
    // not filled in at this stage.
    EXPECT_EQ(daily.seed, std::nullopt);

    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // The two options in a conflict are named in a fixed order, not as typed: `--daily --seed 1`
    // and `--seed 1 --history a.rec` both name `--seed` first.
    const Case cases[] = {
        {{"--csv"}, "option '--csv' needs '--history FILE'"},
        {{"--csv", "--seed", "3"}, "option '--csv' needs '--history FILE'"},
        {{"--history"}, "option '--history' needs a file name"},
        {{"--history", "-"}, "option '--history' needs a file name, not '-'"},
        {{"--history", "a.rec", "--record", "b.rec"},
         "options '--history' and '--record' cannot be used together"},
        {{"--history", "a.rec", "--watch", "a.rec"},
         "options '--watch' and '--history' cannot be used together"},
        {{"--seed", "1", "--history", "a.rec"},
         "options '--seed' and '--history' cannot be used together"},
        {{"--daily", "--seed", "1"}, "options '--seed' and '--daily' cannot be used together"},
        {{"--replay", "a.rec", "--daily"},
         "options '--daily' and '--replay' cannot be used together"},
        {{"--daily=1"}, "unknown argument '--daily=1'"},
        {{"--csv=yes"}, "unknown argument '--csv=yes'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string("[") + a + "]";
        const CommandLine parsed = parse(c.args);
        EXPECT_EQ(parsed.action, Action::UsageError) << shown;
        // Only the beginning is compared, so a message may go on after the expected text. One that
        // is too short gives a shorter piece and fails the comparison.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << shown;
    }
}

TEST(CommandLine, HelpAndVersionInTheUsualForm) {
    EXPECT_EQ(version_text(), "zolm " ZOLM_VERSION "\n");
    const std::string help = help_text();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(help.rfind("Usage: zolm [OPTION]...\n", 0), 0U);
    // The line break and two blanks before each option, and the blank after it, tie the match to
    // the option's own line in the list, so a mention in running text does not count.
    for (const char* option :
         {"--seed N", "--daily", "--record FILE", "--replay FILE", "--watch FILE",
          "--history FILE", "--csv", "--help", "--version"})
        EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    // The keys that end the game are each edition's own, and only they differ.
    const std::string terminal_keys = "\nCtrl-C ends at once; Ctrl-Z suspends.\n";
    const std::string windows_keys =
        "\nCtrl-C or Ctrl+Break ends at once; Ctrl-Z is a key like any other.\n";
    const std::size_t keys = help.find(terminal_keys);
    // The cuts below are made at this position, so they mean nothing if the line was not found.
    ASSERT_NE(keys, std::string::npos);
    const std::string windows = help_text(Edition::Windows);
    // The Windows text is rebuilt from the other one by exchanging that single line, so a
    // difference anywhere else fails too.
    EXPECT_EQ(windows, help.substr(0, keys) + windows_keys +
                           help.substr(keys + terminal_keys.size()));
    // Every line fits a terminal of 80 columns.
    for (const std::string& text : {help, windows}) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            // The length is counted in bytes without the line break, and 79 leaves the last column
            // free.
            EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
            start = end + 1;
        }
    }
}

// A file that cannot be opened gives an empty string, not an error, which is why the man page is
// checked for emptiness before it is searched.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The help is written from the table of options; the man page and the player's guide
// are written by hand, and each must name every option as the help does.
TEST(CommandLine, ManPageAndGuideNameEveryOption) {
    const std::filesystem::path source = ZOLM_SOURCE_DIR;
    const std::string man = file_text(source / "doc/zolm.6.in");
    ASSERT_FALSE(man.empty());
    std::string guide_rows;  // the rows of the Markdown tables
    std::vector<std::filesystem::path> guides = {source / "README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(source / "doc"))
        if (entry.path().extension() == ".md") guides.push_back(entry.path());
    for (const auto& guide : guides) {
        std::istringstream lines(file_text(guide));
        // Keeping only rows that open with a backquoted cell drops table headings, rulers and
        // prose, so an option mentioned in passing does not count as documented.
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("| `", 0) == 0) guide_rows += line + "\n";
    }
    for (const Option& option : options()) {
        // In roff a plain `-` may be set as a hyphen, so the page writes `\-` and the name is
        // converted to match: `--seed` becomes `\-\-seed`.
        std::string roff_name;
        for (char ch : option.name)
            roff_name += ch == '-' ? std::string("\\-") : std::string(1, ch);
        const std::string value(value_name(option.value));
        // An option without a value is matched up to its line end, so a longer name cannot stand
        // in for it. With a value, `.BI` sets the name in bold and the value in italics, and the
        // open quote keeps the blank between them.
        const std::string tag = value.empty() ? "\n.TP\n.B " + roff_name + "\n"
                                              : "\n.TP\n.BI " + roff_name + " \" " + value;
        EXPECT_NE(man.find(tag), std::string::npos) << option.name << " in the man page";
        // The closing backquote belongs to the cell, so an option documented without its value, or
        // with a longer one, is not found.
        const std::string cell =
            "`" + std::string(option.name) + (value.empty() ? "" : " " + value) + "`";
        EXPECT_NE(guide_rows.find(cell), std::string::npos) << option.name << " in the README";
    }
}

// As the GNU tools: output that does not arrive is an error, not a silent success.
TEST(CommandLine, HelpThatCannotBeWrittenIsAnError) {
    // On Linux this device opens normally and fails every write for lack of space, so the error
    // arises in the writing itself.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    std::ostringstream err;
    EXPECT_EQ(print_text(full, help_text(), err), 1);
    EXPECT_EQ(err.str(), "zolm: write error: No space left on device\n");
    ::close(full);

    // The stream is emptied so that the next comparison sees one message, not two.
    err.str("");
    EXPECT_EQ(print_text(-1, version_text(), err), 1);
    EXPECT_EQ(err.str(), "zolm: write error: Bad file descriptor\n");

    // A pipe smaller than the text is written in parts, all of it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // With a capacity of 4096 bytes, the 20000 below need at least five fills.
    ASSERT_GE(::fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    const std::string text(20000, 'h');
    std::string got;
    // The reader needs its own thread: a write to a full pipe blocks until someone reads, so
    // writing first and reading afterwards on one thread would never finish.
    std::thread reader([&] {
        char chunk[1000];
        for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
            got.append(chunk, static_cast<std::size_t>(n));
    });
    err.str("");
    EXPECT_EQ(print_text(ends[1], text, err), 0);
    ::close(ends[1]);
    // The write end has to be closed before this: only then does `read` give 0 and end the
    // reader's loop. After the join, `got` can be read without a race.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(got, text);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace zolm::test
