#pragma once
// Checkpoints: the game saved at waits where it can be resumed exactly, so that the
// screen at any key of a long record is a resumption and a few keys played, not the
// whole game played again.
//
// The game is written as blocking routines: a key is read deep in a menu's call
// stack, and that stack cannot be saved. But each menu of the game is called from one
// place only, as are the colour and the quit questions, and at their waits the
// routines on the stack hold nothing that the game's state, the generator and the
// screen do not say (the marker's row is the marked entry). So the stack is made
// again instead: a fresh game is led there by keys (to a menu and its entry, the
// confirm keys that open the menus on the way, which draw but decide nothing), the
// saved state and generator are put in at the day's menu, and at the wait the saved
// screen. Every step is checked on the way: a resumption that does not arrive exactly
// where the game was saved is given up, and the seek begins at an earlier checkpoint.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game_history.hpp"
#include "app/record_backends.hpp"
#include "app/record_file.hpp"
#include "app/seek.hpp"
#include "console/menu.hpp"
#include "console/screen.hpp"
#include "game/game_state.hpp"
#include "game/random.hpp"

namespace zolm {

// The waits a game can be resumed at.
enum class Place : std::uint8_t {
    ColourQuestion,
    DayMenu,
    WorkMenu,
    InternetMenu,
    SiteMenu,
    ProjectsMenu,
    QuitQuestion,
};

// The place of a wait, if it is one: `menu` is the menu the backend was told of before
// it, or null.
std::optional<Place> resumable_place(const Screen& screen, const Menu* menu);

struct Checkpoint {
    std::size_t keys = 0;  // played before its wait
    Place place = Place::ColourQuestion;
    std::uint8_t marked = 0;           // a menu's marked entry
    std::vector<std::string> entries;  // and its entries, as it was drawn
    GameState game;
    Pcg32 random;
    Screen screen;
    std::uint8_t color = kDefaultColor;
};

// Keys between two checkpoints in a record of `keys` keys: 64, or more in a long record,
// which keeps about 1024 of them (some 4 MB at most). A seek plays at most that many keys
// and a few more.
std::size_t checkpoint_distance(std::size_t keys);

// Forwards everything to `inner`, and takes a checkpoint at the first place the game
// waits at once `every` keys have passed since the last one (the first at its first
// wait).
class CheckpointLog : public ForwardingBackend {
public:
    CheckpointLog(TimedBackend& inner, std::size_t every) : ForwardingBackend(inner), every_(every) {}
    KeyEvent wait_key(const Screen& screen) override;
    std::optional<KeyEvent> wait_key_for(const Screen& screen,
                                         std::chrono::milliseconds timeout) override;
    void menu_shown(const MenuWait& wait) override;

    std::vector<Checkpoint> take() { return std::move(checkpoints_); }

private:
    void look(const Screen& screen);
    void count(const KeyEvent& key);

    std::size_t every_;
    std::size_t keys_ = 0;
    const Menu* menu_ = nullptr;  // told of for the next wait
    std::uint8_t marked_ = 0;
    std::vector<Checkpoint> checkpoints_;
};

// The game of `record` resumed at `checkpoint`, through its first `keys` keys; none when
// it could not be resumed there.
std::optional<Seek> resume(const Record& record, const Checkpoint& checkpoint, std::size_t keys);

// A record's game played through once, for a viewer: its days' figures and its
// checkpoints, `every` keys apart (0: checkpoint_distance), `turn` offered on the way.
// `record` must outlive it.
class IndexedRecord {
public:
    explicit IndexedRecord(const Record& record, std::size_t every = 0,
                           ReplayTurn turn = nullptr);

    const Record& record() const { return *record_; }
    const GameHistory& history() const { return history_; }
    const std::vector<Checkpoint>& checkpoints() const { return checkpoints_; }

    // As zolm::seek, from the last checkpoint at or before `keys`.
    Seek seek(std::size_t keys) const;

private:
    const Record* record_;
    GameHistory history_;
    std::vector<Checkpoint> checkpoints_;
};

}  // namespace zolm
