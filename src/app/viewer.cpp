#include "app/viewer.hpp"

#include <algorithm>

#include "app/seek.hpp"
#include "console/format_real.hpp"

namespace zolm {

ViewerControl viewer_control(const KeyEvent& key) {
    if (key.type != KeyEvent::Type::Key) return ViewerControl::None;
    if (key.count == 2 && key.codes[0] == 0) {
        if (key.codes[1] == 75) return ViewerControl::Back;
        if (key.codes[1] == 77) return ViewerControl::Forward;
        return ViewerControl::None;
    }
    if (key.count != 1) return ViewerControl::None;
    switch (key.codes[0]) {
        case ' ': return ViewerControl::Pause;
        case '+': return ViewerControl::Faster;
        case '-': return ViewerControl::Slower;
        case '[': return ViewerControl::PreviousDay;
        case ']': return ViewerControl::NextDay;
        case 13:
        case 10: return ViewerControl::ToEnd;
        case 'p': return ViewerControl::PlayOn;
        default: return ViewerControl::None;
    }
}

void ViewerState::apply(ViewerControl control) {
    switch (control) {
        case ViewerControl::None: break;
        case ViewerControl::Pause: paused_ = !paused_; break;
        case ViewerControl::Faster: speed_ = std::min(speed_ + 1, kSpeeds.size() - 1); break;
        case ViewerControl::Slower: speed_ = speed_ > 0 ? speed_ - 1 : 0; break;
        case ViewerControl::Back:
            if (position_ > 0) --position_;
            break;
        case ViewerControl::Forward:
            if (position_ < length_) ++position_;
            break;
        case ViewerControl::PreviousDay: {
            const auto later = std::lower_bound(mornings_.begin(), mornings_.end(), position_);
            position_ = later == mornings_.begin() ? 0 : *(later - 1);
            break;
        }
        case ViewerControl::NextDay: {
            const auto later = std::upper_bound(mornings_.begin(), mornings_.end(), position_);
            if (later != mornings_.end() && *later <= length_) position_ = *later;
            break;
        }
        case ViewerControl::ToEnd:
            position_ = length_;
            handed_over_ = true;
            break;
        case ViewerControl::PlayOn: handed_over_ = true; break;
    }
}

void ViewerState::open_at(std::size_t position) {
    position_ = std::min(position, length_);
    paused_ = true;
}

void ViewerState::next_key() {
    if (position_ < length_) ++position_;
}

std::size_t ViewerState::day() const {
    return static_cast<std::size_t>(
        std::upper_bound(mornings_.begin(), mornings_.end(), position_) - mornings_.begin());
}

std::chrono::microseconds ViewerState::step() const {
    return std::chrono::microseconds(
        static_cast<std::int64_t>(static_cast<double>(kStepAtOne.count()) / speed()));
}

std::string viewer_title(const ViewerState& state, std::string_view name) {
    std::string title = "zolm watching " + std::string(name) + ": key " +
                        std::to_string(state.position()) + " of " +
                        std::to_string(state.length());
    if (state.day() > 0) title += ", day " + std::to_string(state.day());
    title += ", x" + (state.speed() < 1 ? format_real(state.speed(), 1, 1)
                                        : format_real(state.speed(), 1, 0));
    if (state.paused()) title += ", paused";
    return title;
}

Handover watch_record(TimedBackend& terminal, const Record& record, const GameHistory& history,
                      std::string_view name, Now now, std::optional<std::size_t> at) {
    using std::chrono::milliseconds;
    std::vector<std::size_t> mornings;
    for (const DayFigures& day : history.days) mornings.push_back(day.key);
    ViewerState state(history.keys, std::move(mornings));
    if (at) state.open_at(*at);

    std::optional<Seek> shown;
    std::string title;
    auto due = now() + state.step();
    Handover handover;
    while (!state.handed_over()) {
        if (!shown || shown->keys != state.position()) shown = seek(record, state.position());
        if (const std::string wanted = viewer_title(state, name); wanted != title) {
            title = wanted;
            terminal.set_title(title);
        }
        // Rounded up, so that a key never comes before its time.
        const std::optional<KeyEvent> typed =
            state.paused() ? std::optional(terminal.wait_key(shown->screen))
                           : terminal.wait_key_for(
                                 shown->screen,
                                 std::max(std::chrono::ceil<milliseconds>(due - now()),
                                          milliseconds::zero()));
        if (!typed) {
            state.next_key();
            due = now() + state.step();
            continue;
        }
        if (typed->type != KeyEvent::Type::Key) {  // Ctrl-C and the like: the game's to see
            handover.event = typed;
            break;
        }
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
    terminal.set_title("");
    return handover;
}

}  // namespace zolm
