/*
 * Watching is one loop in watch_record: it seeks to the state's position, waits for a key or for
 * the step to run out, and lets the state move. A typed key becomes a ViewerControl, and
 * ViewerState::apply turns that into a new position, speed, pause or way out. Every move goes
 * through go_to, which keeps the position within the record and pauses at its end. The title and
 * status line are built from the same state before each wait.
 */
#include "app/viewer.hpp"

#include <algorithm>

#include "app/seek.hpp"
#include "console/format_real.hpp"

namespace zolm {

ViewerControl viewer_control(const KeyEvent& key) {
    if (key.type != KeyEvent::Type::Key) return ViewerControl::None;
    // Arrows, Home and End come as two codes, a 0 and then the scan code.
    if (key.count == 2 && key.codes[0] == 0) {
        switch (key.codes[1]) {
            case 75: return ViewerControl::Back;
            case 77: return ViewerControl::Forward;
            case 71: return ViewerControl::Start;
            case 79: return ViewerControl::End;
            default: return ViewerControl::None;
        }
    }
    if (key.count != 1) return ViewerControl::None;
    switch (key.codes[0]) {
        case ' ': return ViewerControl::Pause;
        case '+': return ViewerControl::Faster;
        case '-': return ViewerControl::Slower;
        case '[': return ViewerControl::PreviousDay;
        case ']': return ViewerControl::NextDay;
        case 13:
        case 10: return ViewerControl::EndAndPlayOn;
        case 'p': return ViewerControl::PlayOn;
        case 'q': return ViewerControl::Leave;
        default: return ViewerControl::None;
    }
}

// Nothing plays on from the end: there it pauses, and only stepping back plays again.
void ViewerState::go_to(std::size_t position) {
    // The clamp lets callers pass position_ + 1 at the end, or a start position past it.
    position_ = std::min(position, length_);
    if (at_end()) paused_ = true;
}

void ViewerState::apply(ViewerControl control) {
    switch (control) {
        case ViewerControl::None: break;
        // At the end this stays true whatever it was, so space cannot resume there.
        case ViewerControl::Pause: paused_ = !paused_ || at_end(); break;
        case ViewerControl::Faster: speed_ = std::min(speed_ + 1, kSpeeds.size() - 1); break;
        // The index is unsigned: taking 1 from 0 would wrap far outside kSpeeds.
        case ViewerControl::Slower: speed_ = speed_ > 0 ? speed_ - 1 : 0; break;
        case ViewerControl::Back:
            if (position_ > 0) go_to(position_ - 1);
            break;
        case ViewerControl::Forward: go_to(position_ + 1); break;
        case ViewerControl::PreviousDay: {
            // The first morning not before this key, so the one ahead of it is strictly earlier.
            // With mornings 5, 40 and 90, key 50 goes to 40, key 40 to 5, and key 5 to the start.
            const auto later = std::lower_bound(mornings_.begin(), mornings_.end(), position_);
            go_to(later == mornings_.begin() ? 0 : *(later - 1));
            break;
        }
        case ViewerControl::NextDay: {
            // Strictly later, so a press on a morning moves on: with 5, 40 and 90, key 40 goes to
            // 90, and from 90 the position stays.
            const auto later = std::upper_bound(mornings_.begin(), mornings_.end(), position_);
            if (later != mornings_.end() && *later <= length_) go_to(*later);
            break;
        }
        case ViewerControl::Start: go_to(0); break;
        case ViewerControl::End: go_to(length_); break;
        case ViewerControl::EndAndPlayOn:
            go_to(length_);
            handed_over_ = true;
            break;
        // At the end of a finished game this stays false and watching continues.
        case ViewerControl::PlayOn: handed_over_ = !(at_end() && game_over_); break;
        case ViewerControl::Leave: left_ = true; break;
    }
}

void ViewerState::open_at(std::size_t position) {
    go_to(position);
    paused_ = true;
}

void ViewerState::next_key() { go_to(position_ + 1); }

// Counts the mornings at or before this key: with 5 and 40, key 4 is day 0, key 5 is day 1 and key
// 40 is day 2.
std::size_t ViewerState::day() const {
    return static_cast<std::size_t>(
        std::upper_bound(mornings_.begin(), mornings_.end(), position_) - mornings_.begin());
}

// The 250000 microseconds of x1 become 500000 at x0.5 and 15625 at x16.
std::chrono::microseconds ViewerState::step() const {
    return std::chrono::microseconds(
        static_cast<std::int64_t>(static_cast<double>(kStepAtOne.count()) / speed()));
}

std::string viewer_line(const ViewerState& state) {
    std::string line = "key " + std::to_string(state.position()) + " of " +
                       std::to_string(state.length());
    if (state.day() > 0) line += ", day " + std::to_string(state.day());
    line += ", x" + (state.speed() < 1 ? format_real(state.speed(), 1, 1)
                                       : format_real(state.speed(), 1, 0));
    if (state.at_end())
        line += state.game_over() ? ", paused at the end: q leaves"
                                  : ", paused at the end: p plays on, q leaves";
    else if (state.paused())
        line += ", paused";
    return line;
}

std::string viewer_title(const ViewerState& state, std::string_view name) {
    return "zolm watching " + std::string(name) + ": " + viewer_line(state);
}

namespace {

// The title and the line below the screen, told only when they change.
class ViewerSigns {
public:
    // Both the terminal and the characters behind `name` are only referred to, so they must
    // outlive this object.
    ViewerSigns(TimedBackend& terminal, std::string_view name) : terminal_(terminal), name_(name) {}
    void say(const ViewerState& state) {
        // The title is this line after a fixed name, so comparing the line covers both.
        if (std::string line = viewer_line(state); line != line_) {
            line_ = std::move(line);
            terminal_.set_title(viewer_title(state, name_));
            terminal_.set_line_below(line_);
        }
    }
    void take_back() {
        terminal_.set_title("");
        terminal_.set_line_below("");
    }

private:
    TimedBackend& terminal_;
    std::string_view name_;
    std::string line_;
};

}  // namespace

Handover watch_record(TimedBackend& terminal, const IndexedRecord& record, std::string_view name,
                      Now now, std::optional<std::size_t> at) {
    using std::chrono::milliseconds;
    const GameHistory& history = record.history();
    std::vector<std::size_t> mornings;
    for (const DayFigures& day : history.days) mornings.push_back(day.key);
    ViewerState state(history.keys, std::move(mornings), history.outcome != Outcome::Unfinished);
    if (at) state.open_at(*at);

    std::optional<Seek> shown;
    ViewerSigns signs(terminal, name);
    auto due = now() + state.step();
    Handover handover;
    while (!state.handed_over() && !state.left()) {
        // A change of speed or pause keeps the position, and the screen already found is used
        // again.
        if (!shown || shown->keys != state.position()) shown = record.seek(state.position());
        signs.say(state);
        // Rounded up, so that a key never comes before its time.
        const std::optional<KeyEvent> typed =
            state.paused() ? std::optional(terminal.wait_key(shown->screen))
                           : terminal.wait_key_for(
                                 shown->screen,
                                 std::max(std::chrono::ceil<milliseconds>(due - now()),
                                          milliseconds::zero()));
        // No key came in time, so the record's next key is due. The new deadline counts from now
        // rather than from the old one, so a slow seek is not followed by a burst of keys catching
        // up.
        if (!typed) {
            state.next_key();
            due = now() + state.step();
            continue;
        }
        // Leaves before apply, so the position stays at the screen being shown and the event
        // travels with it.
        if (typed->type != KeyEvent::Type::Key) {  // Ctrl-C and the like: the game's to see
            handover.event = typed;
            break;
        }
        // Taken before apply to tell whether the key changed anything; otherwise pressing unused
        // keys would keep putting off the next step.
        const std::size_t position = state.position();
        const double speed = state.speed();
        const bool paused = state.paused();
        state.apply(viewer_control(*typed));
        // A new screen, pace or resumption stands a whole step; an ignored key changes nothing.
        if (state.position() != position || state.speed() != speed ||
            (paused && !state.paused()))
            due = now() + state.step();
    }
    handover.keys = state.position();
    handover.leave = state.left();
    signs.take_back();
    // The loop runs at least once, since a new state is neither handed over nor left, so `shown`
    // holds a screen here. Leaving does not move the position, so it is the current one.
    if (handover.leave) terminal.show(shown->screen);  // without the line below it
    return handover;
}

}  // namespace zolm
