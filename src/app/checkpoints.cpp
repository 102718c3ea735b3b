/*
 * Saves a game at waits it can be brought back to, and brings it back. While a record plays,
 * CheckpointLog sits in front of the other backends and copies the state at the waits
 * resumable_place knows. To resume, ResumingBackend answers a fresh game's waits with keys of its
 * own until it stands at the saved place, then goes on with the record's keys. The game's state
 * and its generator are globals, so a resumption overwrites those in force. IndexedRecord joins
 * the two halves: one full play on construction, then a resumption for each seek.
 */
#include "app/checkpoints.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "days/game_flow.hpp"

namespace zolm {

namespace {

// Compares the whole row: past the text's end each cell must be blank, so a row that merely begins
// with the text does not match.
bool row_is(const Screen& screen, int row, std::string_view text) {
    for (int column = 1; column <= kColumns; ++column) {
        const auto i = static_cast<std::size_t>(column - 1);
        if (screen.at(column, row).ch != (i < text.size() ? text[i] : ' ')) return false;
    }
    return true;
}

// A menu and the entry confirmed there on the way to a place (0: "w", back).
struct Hop {
    Place menu;
    std::uint8_t confirm;
};

// The way from the day's menu to each place: where its routine is called from.
std::vector<Hop> way_to(Place place) {
    switch (place) {
        case Place::ColourQuestion:
        case Place::DayMenu: return {};
        case Place::WorkMenu: return {{Place::DayMenu, 1}};
        case Place::InternetMenu: return {{Place::DayMenu, 2}};
        case Place::SiteMenu: return {{Place::DayMenu, 2}, {Place::InternetMenu, 2}};
        // The longest way: entry 2 of the day's menu, entry 2 of the Internet menu, then entry 2
        // of the site's menu.
        case Place::ProjectsMenu:
            return {{Place::DayMenu, 2}, {Place::InternetMenu, 2}, {Place::SiteMenu, 2}};
        case Place::QuitQuestion: return {{Place::DayMenu, 0}};
    }
    return {};
}

// Leads a fresh game to a checkpoint's place, puts the saved game in, then yields the
// record's keys after it through `stop_at`, as HeadlessBackend does.
class ResumingBackend : public TimedBackend {
public:
    // Keeps references to the keys and the checkpoint, so both must outlive it. The record's keys
    // start at the checkpoint's count, because the saved state already holds the effect of those
    // before.
    ResumingBackend(const std::vector<KeyEvent>& keys, const Checkpoint& at, std::size_t stop_at)
        : keys_(keys), at_(at), way_(way_to(at.place)),
          stop_at_(std::min(stop_at, keys.size())), next_(at.keys) {}

    KeyEvent wait_key(const Screen& screen) override {
        // Takes the menu told of for this wait and clears it, so that a question asked next is not
        // mistaken for a menu.
        const Menu* menu = std::exchange(menu_, nullptr);
        if (!arrived_) return lead(screen, menu);
        return next_key();
    }
    void show(const Screen& screen) override { screen_ = screen; }
    void menu_shown(const MenuWait& wait) override {
        menu_ = &wait.menu;
        marked_ = wait.marked;
    }

    bool failed() const { return failed_; }
    bool stopped() const { return stopped_; }
    std::size_t keys_yielded() const { return next_; }
    const Screen& screen() const { return screen_; }

private:
    KeyEvent lead(const Screen& screen, const Menu* menu);
    KeyEvent arrive(const Menu* menu);
    // The exception unwinds the game's routines out of play_game. The flag is what tells resume
    // that this was no end of the game.
    [[noreturn]] void give_up() {
        failed_ = true;
        throw ProgramEnd{};
    }
    // Running out of keys also ends the game by exception; stopped_ sets that apart from an end
    // the game came to by itself.
    KeyEvent next_key() {
        if (next_ < stop_at_) return keys_[next_++];
        stopped_ = true;
        throw ProgramEnd{};
    }

    const std::vector<KeyEvent>& keys_;
    const Checkpoint& at_;
    std::vector<Hop> way_;
    std::size_t stop_at_;
    std::size_t next_;
    const Menu* menu_ = nullptr;
    std::uint8_t marked_ = 0;
    std::size_t waits_ = 0;
    std::size_t hop_ = 0;
    std::size_t moves_ = 0;
    bool arrived_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    Screen screen_{};
};

// The fresh game's first three waits are the colour, the introduction and the first
// day's menu, where the saved game and generator are put in: before the way, since a
// routine on it reads the state as it begins (the projects' menu keeps the loyalty it
// began with). Then the way, then the marker to the saved entry.
KeyEvent ResumingBackend::lead(const Screen& screen, const Menu* menu) {
    const std::optional<Place> place = resumable_place(screen, menu);
    ++waits_;
    if (waits_ == 1) {
        if (place != Place::ColourQuestion) give_up();
        if (at_.place == Place::ColourQuestion) return arrive(menu);
        // Any colour will do here, since arrive puts the saved one back with the screen.
        return KeyEvent::key('g');
    }
    if (waits_ == 2) return KeyEvent::key(' ');
    if (waits_ == 3) {
        if (place != Place::DayMenu) give_up();
        game = at_.game;
        set_random_generator(at_.random);
    }
    // A menu's marker goes round its entries: more moves than that, and it is lost.
    if (++moves_ > 64) give_up();
    // At each menu on the way the marker is moved down with '2' until the wanted entry is marked,
    // then 'x' opens it. A hop with 0 sends 'w' at once, wherever the marker is. The count of
    // moves starts again for each hop.
    if (hop_ < way_.size()) {
        const Hop& hop = way_[hop_];
        if (place != hop.menu) give_up();
        if (hop.confirm == 0 || marked_ == hop.confirm) {
            ++hop_;
            moves_ = 0;
            return KeyEvent::key(hop.confirm == 0 ? 'w' : 'x');
        }
        return KeyEvent::key('2');
    }
    if (place != at_.place) give_up();
    // A question has no marker and is arrived at directly. In a menu the marker must stand where
    // it was saved, as the menu's routine goes on from its own marked entry.
    if (menu != nullptr && marked_ != at_.marked) return KeyEvent::key('2');
    return arrive(menu);
}

KeyEvent ResumingBackend::arrive(const Menu* menu) {
    // This place is reached at the first wait, before the point where lead puts the saved state
    // in, so it is done here.
    if (at_.place == Place::ColourQuestion) {
        game = at_.game;
        set_random_generator(at_.random);
    }
    const bool same_menu = menu == nullptr ? at_.entries.empty() : menu->entries == at_.entries;
    // The keys on the way must have changed nothing: a different state, generator or list of
    // entries means the resumption would not go on as the record did, and it is given up.
    if (!same_menu || !(game == at_.game) || !(random_generator() == at_.random)) give_up();
    console().restore(at_.screen, at_.color);
    arrived_ = true;
    // The wait that brought the game here is the one the checkpoint was taken at, so the first key
    // after the checkpoint answers it.
    return next_key();
}

}  // namespace

// The menus by their first entries and the questions by their text, as the game draws them.
std::optional<Place> resumable_place(const Screen& screen, const Menu* menu) {
    if (menu != nullptr) {
        // Must come before the look at the first entry, as front() on an empty list is undefined.
        if (menu->entries.empty()) return std::nullopt;
        const std::string& first = menu->entries.front();
        if (first == "Program") return Place::DayMenu;
        if (first == "Implement minor feature.") return Place::WorkMenu;
        if (first == "Check mail.") return Place::InternetMenu;
        if (first == "Check database.") return Place::SiteMenu;
        if (first.starts_with("Change policy to ")) return Place::ProjectsMenu;
        return std::nullopt;
    }
    if (row_is(screen, 1, "Textcolor? (G)reen, (C)yan, G(r)ay.")) return Place::ColourQuestion;
    if (row_is(screen, 1, "Are you sure want to quit? Y/N")) return Place::QuitQuestion;
    return std::nullopt;
}

void CheckpointLog::menu_shown(const MenuWait& wait) {
    menu_ = &wait.menu;
    marked_ = wait.marked;
    inner_.menu_shown(wait);
}

void CheckpointLog::look(const Screen& screen) {
    const Menu* menu = std::exchange(menu_, nullptr);
    // The distance is a minimum. With 64 keys between checkpoints and the last at key 0, a wait at
    // key 64 that is no known place is passed over, and the next known one, say at key 67, is
    // taken.
    if (!checkpoints_.empty() && keys_ - checkpoints_.back().keys < every_) return;
    const std::optional<Place> place = resumable_place(screen, menu);
    // A menu with no entry marked is not saved: 0 in a checkpoint stands for a question, which has
    // no marker.
    if (!place || (menu != nullptr && marked_ == 0)) return;
    checkpoints_.push_back(Checkpoint{keys_, *place, menu != nullptr ? marked_ : std::uint8_t{0},
                                      menu != nullptr ? menu->entries : std::vector<std::string>{},
                                      game, random_generator(), screen, console().text_color()});
}

// Only keys are counted, because the count is later used as an index into the record's keys. Any
// other event would put the two out of step.
void CheckpointLog::count(const KeyEvent& key) {
    if (key.type == KeyEvent::Type::Key) ++keys_;
}

KeyEvent CheckpointLog::wait_key(const Screen& screen) {
    // Looked at before waiting, so that the checkpoint's count leaves out the key that answers
    // this wait.
    look(screen);
    const KeyEvent key = inner_.wait_key(screen);
    count(key);
    return key;
}

std::optional<KeyEvent> CheckpointLog::wait_key_for(const Screen& screen,
                                                    std::chrono::milliseconds timeout) {
    look(screen);
    const std::optional<KeyEvent> key = inner_.wait_key_for(screen, timeout);
    if (key) count(*key);
    return key;
}

std::optional<Seek> resume(const Record& record, const Checkpoint& checkpoint, std::size_t keys) {
    // A checkpoint past the wanted key is of no use, as a game cannot be played backwards. One
    // past the record's end does not belong to it.
    if (checkpoint.keys > keys || checkpoint.keys > record.keys.size()) return std::nullopt;
    ResumingBackend resuming(record.keys, checkpoint, keys);
    const ProgramEnd end = play_game(resuming, record.seed, record.debug_value);
    if (resuming.failed()) return std::nullopt;
    Seek result{resuming.screen(), resuming.keys_yielded(), std::nullopt, checkpoint.keys};
    // When the keys ran out, the end returned is the backend's own exception, so it is reported
    // only if the game ended by itself.
    if (!resuming.stopped()) result.ended = end;
    return result;
}

std::size_t checkpoint_distance(std::size_t keys) {
    // The division rounds up. Up to 65536 keys give 64; 65537 give 65, and 100000 give 98.
    return std::max<std::size_t>(64, (keys + 1023) / 1024);
}

IndexedRecord::IndexedRecord(const Record& record, std::size_t every, ReplayTurn turn)
    : record_(&record) {
    HeadlessBackend headless(record.keys, record.keys.size(), turn);
    DayLog log(headless);
    // The game talks to the checkpoint log, which passes on to the day log, and that to the
    // headless backend, so one play fills both the history and the checkpoints.
    CheckpointLog marks(log, every > 0 ? every : checkpoint_distance(record.keys.size()));
    const ProgramEnd end = play_game(marks, record.seed, record.debug_value);
    history_ = log.history(headless.stopped() ? std::nullopt : std::optional(end));
    checkpoints_ = marks.take();
}

Seek IndexedRecord::seek(std::size_t keys) const {
    // Finds the first checkpoint beyond the wanted key; the loop then steps back from it. With
    // checkpoints at 0, 64 and 128 and key 100 wanted, it finds 128, steps to 64 and plays 36
    // keys. The search relies on the checkpoints being in rising order, which they are, as the
    // log's count only grows.
    auto at = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), keys,
                               [](std::size_t k, const Checkpoint& c) { return k < c.keys; });
    while (at != checkpoints_.begin()) {
        --at;
        if (std::optional<Seek> resumed = resume(*record_, *at, keys)) return *resumed;
    }
    // With no checkpoint left to try, the record is played from its start. The qualifier is needed
    // because this method hides the free function of the same name.
    return zolm::seek(*record_, keys);
}

}  // namespace zolm
