/*
 * Plays a game without a person and keeps its keys as a record. At each wait the bot hands out the
 * next planned key; when none is left, it tells from the menu it was last told of, or from the
 * screen's first row, what is waiting, and plans one or more keys for it. Its choices come from a
 * generator seeded by the style, apart from the game's own seed. Play stops when the game ends or
 * when the next key would pass a limit of the style.
 */
#include "support/record_bot.hpp"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/menu.hpp"
#include "days/game_flow.hpp"
#include "game/random.hpp"

namespace zolm::test {

namespace {

using Only = BotStyle::Only;

enum class Wait { Colour, Quit, Day, Work, Internet, Site, Projects, Other };

// The keys that move a menu's marker, and some that nothing acts on.
const KeyEvent kBurstKeys[] = {
    KeyEvent::key('2'),       KeyEvent::key('8'),       KeyEvent::extended(80),
    KeyEvent::extended(72),   KeyEvent::key('z'),       KeyEvent::key('X'),
    KeyEvent::extended(75),   KeyEvent::extended(77),   KeyEvent::key('H'),
    KeyEvent::key('P'),       KeyEvent::key(' '),       KeyEvent::key(13),
};

bool row_starts(const Screen& screen, int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (screen.at(static_cast<int>(i) + 1, row).ch != text[i]) return false;
    return true;
}

class Bot : public TimedBackend {
public:
    explicit Bot(const BotStyle& style) : style_(style), choices_(style.choices) {}

    KeyEvent wait_key(const Screen& screen) override {
        // Comes before menu_ is cleared, because kind and choose read it. Keys already planned are
        // handed out without a look at the screen, so one plan can span many waits.
        if (planned_.empty()) plan(kind(screen));
        menu_.reset();  // told of for this wait only
        const KeyEvent key = planned_.front();
        planned_.pop_front();
        bytes_ += record_key_line(key).size();
        // Tested before the key is kept, with its line already in bytes_, so the key that would
        // pass a limit is left out: with keys = 2, the third wait throws.
        if (keys_.size() >= style_.keys || bytes_ > style_.bytes) throw ProgramEnd{};
        keys_.push_back(key);
        return key;
    }
    void show(const Screen&) override {}
    void menu_shown(const MenuWait& wait) override {
        menu_ = Shown{wait.menu.entries, wait.marked};
    }

    std::vector<KeyEvent> keys_;
    std::size_t bytes_ = record_header(0, 0).size();

private:
    struct Shown {
        std::vector<std::string> entries;
        std::uint8_t marked;
    };

    // With a menu, its first entry decides, so it must have one. A first entry that matches none
    // of these counts as Projects, so another kind of menu needs a test of its own here.
    Wait kind(const Screen& screen) const {
        if (!menu_) {
            if (row_starts(screen, 1, "Textcolor?")) return Wait::Colour;
            if (row_starts(screen, 1, "Are you sure want to quit?")) return Wait::Quit;
            return Wait::Other;
        }
        const std::string& first = menu_->entries.front();
        if (first == "Program") return Wait::Day;
        if (first.starts_with("Implement")) return Wait::Work;
        if (first.starts_with("Check mail")) return Wait::Internet;
        if (first.starts_with("Check database")) return Wait::Site;
        return Wait::Projects;
    }

    // From 0 to n - 1, so pick(4) == 0 holds about one time in four. Each call with n above 0 uses
    // up a number, so adding or moving a call changes the later choices, and the record, of the
    // same seed.
    unsigned pick(unsigned n) { return n == 0 ? 0 : choices_.next() % n; }

    // Anywhere answers false here because plan draws its bursts by chance instead.
    bool burst_here(Wait wait) const {
        switch (style_.only) {
            case Only::Anywhere: return false;
            case Only::ColourQuestion: return wait == Wait::Colour;
            case Only::DayMenu: return wait == Wait::Day;
            case Only::WorkMenu: return wait == Wait::Work;
            case Only::QuitQuestion: return wait == Wait::Quit;
        }
        return false;
    }

    void burst(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            planned_.push_back(kBurstKeys[pick(std::size(kBurstKeys))]);
    }

    void plan(Wait wait) {
        if (burst_here(wait)) {
            // At least as many keys as the record can still take, so no other plan follows: the
            // game ends or wait_key throws first.
            burst(style_.keys);
            return;
        }
        const bool bursts = style_.only == Only::Anywhere && style_.longest_burst > 0;
        // A burst alone: the marker is somewhere else after it, so the choice waits.
        if (bursts && wait != Wait::Other && pick(3) == 0) {
            // With longest_burst = 20, pick gives 0 to 19 and the burst is 1 to 20 keys long.
            burst(1 + pick(static_cast<unsigned>(style_.longest_burst)));
            return;
        }
        switch (wait) {
            case Wait::Colour: planned_.push_back(KeyEvent::key("gcr"[pick(3)])); return;
            case Wait::Quit:
                planned_.push_back(KeyEvent::key(style_.endings && pick(4) == 0 ? 'y' : 'n'));
                return;
            case Wait::Other: planned_.push_back(any_key()); return;
            default: choose(wait); return;
        }
    }

    KeyEvent any_key() {
        const KeyEvent some[] = {KeyEvent::key(' '), KeyEvent::key('x'), KeyEvent::key('w'),
                                 KeyEvent::extended(80)};
        return some[pick(std::size(some))];
    }

    // An entry, the marker moved to it and confirmed; or back.
    void choose(Wait wait) {
        const auto count = static_cast<unsigned>(menu_->entries.size());
        // The way to the quit question, where the day menu's "w" leads, is for the
        // style that bursts there.
        const bool back = pick(wait == Wait::Day ? 12 : 4) == 0 &&
                          (wait != Wait::Day || style_.endings || style_.only == Only::QuitQuestion);
        if (back) {
            planned_.push_back(KeyEvent::key('w'));
            return;
        }
        unsigned entry = 1 + pick(count);
        // The first entry of the day menu is "Program"; this style takes it whatever was drawn.
        if (style_.only == Only::WorkMenu && wait == Wait::Day) entry = 1;
        if (style_.only == Only::QuitQuestion && wait == Wait::Day) {
            planned_.push_back(KeyEvent::key('w'));
            return;
        }
        // Uploads and the release move the rating most: they can end the game.
        const bool ends = (wait == Wait::Internet && entry == 3) ||
                          (wait == Wait::Projects && entry == 4);
        if (ends && !style_.endings) entry = 1;
        // Entries count from 1, and a mark of 0 is taken as the first entry.
        unsigned at = menu_->marked == 0 ? 1 : menu_->marked;
        // Relies on the marker going from the last entry round to the first. With 5 entries, the
        // mark on 4 and entry 2 wanted, at runs 4, 5, 1, 2 and three moves are planned.
        while (at != entry) {
            planned_.push_back(KeyEvent::key('2'));
            at = at % count + 1;
        }
        planned_.push_back(KeyEvent::key('x'));
    }

    BotStyle style_;
    Pcg32 choices_;
    std::optional<Shown> menu_;
    std::deque<KeyEvent> planned_;
};

}  // namespace

// Nothing is caught here, so play_game has to turn the ProgramEnd thrown by the bot into a plain
// return.
Record bot_record(std::uint64_t seed, std::int32_t debug_value, const BotStyle& style) {
    Bot bot(style);
    play_game(bot, seed, debug_value);
    return Record{seed, debug_value, std::move(bot.keys_)};
}

// Uses the same header and key-line functions whose lengths the bot adds up for its byte limit;
// the two have to stay in step.
std::string record_text(const Record& record) {
    std::string text = record_header(record.seed, record.debug_value);
    for (const KeyEvent& key : record.keys) text += record_key_line(key);
    return text;
}

}  // namespace zolm::test
