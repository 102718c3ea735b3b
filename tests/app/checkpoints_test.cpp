// Checkpoints: a game resumed at one is the game played from its start, screen, state
// and generator alike, at every key of the reference games and of random records; a
// checkpoint that does not fit is given up, never followed; and however a record is
// played, a seek plays no more than the keys between two checkpoints.
#include <gtest/gtest.h>

#include <set>

#include "app/checkpoints.hpp"
#include "console/console.hpp"
#include "days/game_flow.hpp"
#include "support/game_harness.hpp"
#include "support/record_bot.hpp"
#include "support/reference_records.hpp"

namespace zolm::test {
namespace {

// What a game is at one wait, or where it ended.
struct Moment {
    Screen screen;
    GameState state;
    Pcg32 random;
};

class MomentLog : public TimedBackend {
public:
    explicit MomentLog(const std::vector<KeyEvent>& keys) : keys_(keys) {}
    KeyEvent wait_key(const Screen& screen) override {
        moments.push_back({screen, game, random_generator()});
        if (next_ == keys_.size()) throw ProgramEnd{};
        return keys_[next_++];
    }
    void show(const Screen&) override {}
    std::vector<Moment> moments;

private:
    const std::vector<KeyEvent>& keys_;
    std::size_t next_ = 0;
};

// Each wait of the game played from its start (the one after its last key too, when
// it did not end), and the moment it ended, when it did.
struct Played {
    std::vector<Moment> waits;
    std::optional<Moment> end;
    std::size_t taken() const { return end ? waits.size() : waits.size() - 1; }  // keys
};

Played play_through(const Record& record) {
    MomentLog log(record.keys);
    play_game(log, record.seed, record.debug_value);
    Played played{log.moments, std::nullopt};
    if (played.waits.size() <= record.keys.size())
        played.end = Moment{console().screen(), game, random_generator()};
    return played;
}

// Seeks every key of `record` through checkpoints taken `every` keys apart, against
// the game played once from its start; each checkpoint is used, none given up.
void expect_exact(const Record& record, std::size_t every, std::set<Place>* places = nullptr) {
    const Played played = play_through(record);
    const IndexedRecord index(record, every);
    for (const Checkpoint& c : index.checkpoints()) {
        ASSERT_TRUE(resume(record, c, c.keys).has_value()) << "given up at key " << c.keys;
        if (places) places->insert(c.place);
    }
    for (std::size_t n = 0; n <= record.keys.size() + 1; ++n) {
        const Seek at = index.seek(n);
        const bool ended = played.end && n >= played.taken();
        const Moment& want = ended ? *played.end : played.waits[std::min(n, played.taken())];
        ASSERT_EQ(at.ended.has_value(), ended) << "at key " << n;
        ASSERT_EQ(at.keys, std::min(n, played.taken())) << "at key " << n;
        ASSERT_TRUE(at.screen == want.screen) << "at key " << n << "\n" << screen_text(at.screen);
        ASSERT_TRUE(game == want.state) << "the state at key " << n;
        ASSERT_TRUE(random_generator() == want.random) << "the generator at key " << n;
        const auto last = std::upper_bound(
            index.checkpoints().begin(), index.checkpoints().end(), n,
            [](std::size_t k, const Checkpoint& c) { return k < c.keys; });
        ASSERT_EQ(at.from, (last - 1)->keys) << "resumed at the last checkpoint before key " << n;
    }
}

class CheckpointReference : public ::testing::TestWithParam<const char*> {};

// At every place a checkpoint can be taken (every = 1), and a few keys apart.
TEST_P(CheckpointReference, EveryKeyAsFromTheStart) {
    const Record record = record_of(reference(GetParam()));
    for (std::size_t every : {1, 5}) {
        SCOPED_TRACE("checkpoints " + std::to_string(every) + " keys apart");
        expect_exact(record, every);
    }
    // The victory's last key ends the game: the screen of its end, from a checkpoint.
    const Transcript t = reference(GetParam());
    EXPECT_EQ(compare_screen(IndexedRecord(record, 1).seek(record.keys.size()).screen,
                             t.final_screen, false),
              "");
}

INSTANTIATE_TEST_SUITE_P(Golden, CheckpointReference, ::testing::ValuesIn(kTranscriptFiles),
                         [](const auto& info) { return transcript_test_name(info.param); });

// Random players of every menu, with bursts of marker moves and ignored keys, hidden
// counts shown or not, games that end by winning, losing and quitting: each place of
// the game is checkpointed and resumed somewhere among them.
TEST(Checkpoints, RandomRecordsEveryKeyAsFromTheStart) {
    std::set<Place> places;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        BotStyle style;
        style.choices = seed * 7919;
        style.keys = 2500;
        style.longest_burst = 30;
        style.endings = seed % 3 != 0;
        const Record record = bot_record(seed, static_cast<std::int32_t>(seed % 2), style);
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_exact(record, seed % 4 == 0 ? 9 : 1, &places);
    }
    EXPECT_EQ(places.size(), 7U) << "every place checkpointed";
}

// A record of ignored keys, or of marker moves in one menu, to its end: however long
// the stretch, the keys a seek plays are bounded by the checkpoints' distance.
TEST(Checkpoints, LongStretchesInOnePlaceStayBounded) {
    using Only = BotStyle::Only;
    for (Only only : {Only::ColourQuestion, Only::DayMenu, Only::WorkMenu, Only::QuitQuestion}) {
        BotStyle style;
        style.keys = 20000;
        style.only = only;
        const Record record = bot_record(3, 0, style);
        const IndexedRecord index(record, 100);
        ASSERT_EQ(index.history().keys, record.keys.size());
        const auto& c = index.checkpoints();
        for (std::size_t i = 1; i < c.size(); ++i)
            ASSERT_LE(c[i].keys - c[i - 1].keys, 100U + 8) << "after key " << c[i - 1].keys;
        EXPECT_GE(c.back().keys, record.keys.size() - 108);
        const Seek end = index.seek(record.keys.size());
        EXPECT_LE(end.keys - end.from, 108U);
        EXPECT_TRUE(end.screen == seek(record, record.keys.size()).screen);
    }
}

// A checkpoint that does not say where the game stood is given up, and the seek
// begins at the one before it.
TEST(Checkpoints, OneThatDoesNotFitIsGivenUp) {
    const Record record = record_of(reference("tour.txt"));
    const IndexedRecord index(record, 1);
    const Checkpoint* work = nullptr;
    for (const Checkpoint& c : index.checkpoints())
        if (c.place == Place::WorkMenu && c.keys > 0) work = &c;
    ASSERT_NE(work, nullptr);
    Checkpoint wrong_menu = *work;
    wrong_menu.place = Place::SiteMenu;
    Checkpoint wrong_entry = *work;
    wrong_entry.marked = 9;
    Checkpoint wrong_entries = *work;
    wrong_entries.entries.back() += "!";
    for (const Checkpoint& c : {wrong_menu, wrong_entry, wrong_entries})
        EXPECT_FALSE(resume(record, c, c.keys + 3).has_value());
    EXPECT_TRUE(resume(record, *work, work->keys + 3).has_value());
}

}  // namespace
}  // namespace zolm::test
