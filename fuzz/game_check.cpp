// Whole games from arbitrary keys. A backend stands where the terminal would: at
// every wait for a key it recognises the screen by its text, checks the one game
// record against the rules, and hands over the next key.
#include <array>
#include <cmath>
#include <string_view>

#include "checks.hpp"
#include "console/backend.hpp"
#include "days/game_flow.hpp"
#include "game/game_state.hpp"

namespace zolm::fuzz {

namespace {

enum class Scene { Other, Introduction, MainMenu, Night, Upload };

// Columns and rows count from 1, and the text must lie on a single row.
bool text_at(const Screen& screen, int column, int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (screen.at(column + static_cast<int>(i), row).ch != text[i]) return false;
    return true;
}

// Tries fixed texts at fixed places, and the first match wins. Whatever matches none is Other,
// which still gets the general checks but not those tied to the night or the main menu.
Scene recognise(const Screen& s) {
    if (text_at(s, 40, 22, "\"Zarvotek\" V 1.0") && text_at(s, 1, 1, "This game is not"))
        return Scene::Introduction;
    if (text_at(s, 1, 1, "The day is over.")) return Scene::Night;
    if (text_at(s, 3, 7, "In this version:") && text_at(s, 3, 11, "Rating - "))
        return Scene::Upload;
    // The menu's own wait, not a message shown over it: the cursor is on the marker.
    const bool on_marker = s.cursor_column == 1 && s.at(1, s.cursor_row).ch == '>';
    if (on_marker && text_at(s, 3, 5, "Program") && text_at(s, 3, 7, "Internet") &&
        text_at(s, 3, 9, "Think of new features") && text_at(s, 3, 11, "Test ZOLM"))
        return Scene::MainMenu;
    return Scene::Other;
}

const char* scene_name(Scene scene) {
    switch (scene) {
        case Scene::Introduction: return "introduction";
        case Scene::MainMenu: return "main menu";
        case Scene::Night: return "night";
        case Scene::Upload: return "upload";
        case Scene::Other: break;
    }
    return "screen";
}

struct Counter {
    const char* field;
    ReportKind kind;
    std::uint16_t value;
};

const char* kind_name(ReportKind kind) {
    // Indexed by the enumerator's value, so the names must stay in the order of ReportKind.
    constexpr const char* names[] = {"MinorBug", "MajorBug", "MinorRfe", "MajorRfe", "GlobalRfe"};
    return names[static_cast<std::size_t>(kind)];
}

// The 16-bit counters that no rule lets fall below 0.
using Counters = std::array<Counter, 23>;
// Flattens the counters into one list whose order is the same on every call, since check()
// compares two lists index by index. Six arrays over two bug kinds, two over three feature kinds
// and one over all five make 12 + 6 + 5 = 23; another array here needs a larger Counters.
Counters counters(const GameState& g) {
    Counters all{};
    std::size_t next = 0;
    const auto add = [&](const char* field, const auto& values, auto kinds) {
        for (ReportKind kind : kinds) {
            // at() throws if more counters are added than the list has room for.
            all.at(next++) = {field, kind, values[kind]};
        }
    };
    add("actual_bugs", g.actual_bugs, kBugKinds);
    add("released_bugs", g.released_bugs, kBugKinds);
    add("found_bugs", g.found_bugs, kBugKinds);
    add("fixed_since_upload", g.fixed_since_upload, kBugKinds);
    add("total_fixed", g.total_fixed, kBugKinds);
    add("implemented_since_upload", g.implemented_since_upload, kFeatureKinds);
    add("total_closed_rfes", g.total_closed_rfes, kFeatureKinds);
    add("db_backlog_bugs", g.db_backlog_bugs, kBugKinds);
    add("false_reports", g.false_reports, kAllKinds);
    return all;
}

class CheckingBackend : public Backend {
public:
    explicit CheckingBackend(Bytes keys) : keys_(keys) {}

    // Checks the state left by the previous key before handing over the next one, so a failure at
    // this wait was brought about since the wait before it.
    KeyEvent wait_key(const Screen& screen) override {
        ++waits_;
        const Scene scene = recognise(screen);
        // Tested before started_ is set below, so the first introduction wait is not checked;
        // checking begins at the wait after it.
        if (started_ && failure_.empty()) check(screen, scene);
        // The record has its starting values once the introduction's key is read.
        if (scene == Scene::Introduction) started_ = true;
        // After a failure, or once the keys have run out, every further wait answers with an
        // interrupt, so the game is not fed any more input.
        if (!failure_.empty() || next_ >= keys_.size()) return KeyEvent::interrupt();
        const std::uint8_t code = keys_[next_++];
        // The bytes 0, 72, 13 give extended key 72 and then plain key 13. A 0 that is the last
        // byte has no partner and goes out as plain key 0.
        if (code != 0 || next_ >= keys_.size()) return KeyEvent::key(code);
        return KeyEvent::extended(keys_[next_++]);
    }
    void show(const Screen&) override {}

    const std::string& failure() const { return failure_; }

private:
    void fail(Scene scene, const std::string& what) {
        // Only the first failure is kept, with the number of its wait, counted from 1; later ones
        // in the same check are dropped.
        if (failure_.empty())
            failure_ = "wait " + std::to_string(waits_) + " (" + scene_name(scene) + "): " + what;
    }

    void check(const Screen& screen, Scene scene) {
        // The game's own global record, read in place, so the values are those of this very wait.
        const GameState& g = game;
        if (screen.cursor_column < 1 || screen.cursor_column > kColumns ||
            screen.cursor_row < 1 || screen.cursor_row > kRows)
            fail(scene, "cursor off the screen");
        // Equal flags mean that both policies are in force or neither is.
        if (g.policy_strict == g.policy_welcome) fail(scene, "not exactly one policy in force");
        if (std::isnan(g.rating) || std::isnan(g.fan_loyalty) || std::isnan(g.version))
            fail(scene, "a real is NaN");
        // Written as a negated range so that a NaN, which fails every comparison, would be caught
        // here too.
        if (!(g.rating >= 0 && g.rating <= 100))
            fail(scene, "rating " + std::to_string(g.rating) + " outside 0..100");
        if (!(g.fan_loyalty <= 100)) fail(scene, "fan loyalty above 100");
        // The lower bound is asked for on the night screen only; at other waits a loyalty below 1
        // is let through.
        if (scene == Scene::Night && !(g.fan_loyalty >= 1)) fail(scene, "fan loyalty below 1");
        if (scene == Scene::MainMenu) check_main_menu();

        // Only the release puts the version back, and then to exactly 1.0.
        const bool released_now = g.version_1_released && !was_released_;
        if (g.version < last_version_ && !(released_now && g.version == 1.0))
            fail(scene, "version went down from " + std::to_string(last_version_));
        // Both are updated after the comparison, since the next wait measures its change against
        // them.
        last_version_ = g.version;
        was_released_ = g.version_1_released;

        for (ReportKind kind : kAllKinds)
            if (g.progress[kind] >= 100 || g.known_reports[kind] < 0)
                fail(scene, "a work item's progress or known count out of range");
        // From 0 up, the site's progress may be 0 or 50 and the database's 0, 25, 50 or 75;
        // reaching 100 is already out of range.
        if (g.site_update_progress % 50 != 0 || g.site_update_progress >= 100 ||
            g.db_update_progress % 25 != 0 || g.db_update_progress >= 100)
            fail(scene, "a project's progress out of its cycle");
        // Every month has 30 days here, so day 31 is refused whatever the month.
        if (g.date_day < 1 || g.date_day > 30 || g.date_month < 1 || g.date_month > 12)
            fail(scene, "date out of the calendar");

        // A counter that jumps from near 0 to near 65535 has wrapped below 0.
        const Counters now = counters(g);
        // The first check has no earlier values to compare with, and has_last_counters_ keeps the
        // loop from running then.
        for (std::size_t i = 0; i < now.size() && has_last_counters_; ++i)
            if (last_counters_[i].value < 256 && now[i].value > 65535 - 256)
                fail(scene, std::string(now[i].field) + "[" + kind_name(now[i].kind) +
                                "] wrapped from " +
                                std::to_string(last_counters_[i].value) + " to " +
                                std::to_string(now[i].value));
        last_counters_ = now;
        has_last_counters_ = true;
    }

    // Every pass of the main menu begins inside a day with minutes left, the false
    // bug counts bounded by the known ones.
    void check_main_menu() {
        const GameState& g = game;
        if (g.minutes_left <= 0) fail(Scene::MainMenu, "no minutes left");
        for (ReportKind kind : kBugKinds)
            if (g.false_reports[kind] > g.known_reports[kind])
                fail(Scene::MainMenu, "more false bug reports than known ones");
    }

    Bytes keys_;
    std::size_t next_ = 0;
    int waits_ = 0;
    bool started_ = false;
    double last_version_ = 0;
    bool was_released_ = false;
    Counters last_counters_{};
    bool has_last_counters_ = false;
    std::string failure_;
};

}  // namespace

std::string check_game(Bytes bytes) {
    if (bytes.size() < 8) return "";
    std::uint64_t seed = 0;
    // Runs from byte 7 down to byte 0, so the first byte ends up lowest: 01 02 and six zeros give
    // 0x0201, or 513.
    for (int i = 7; i >= 0; --i) seed = seed << 8 | bytes[static_cast<std::size_t>(i)];
    CheckingBackend backend(bytes.subspan(8));
    const ProgramEnd end = play_game(backend, seed, 1);
    // Asked before the exit status, because a broken rule makes the backend interrupt the game,
    // and the rule says more than the status that follows.
    if (!backend.failure().empty()) return backend.failure();
    if (end.status != 0 && end.status != 255)
        return "the game ended with status " + std::to_string(end.status);
    return "";
}

}  // namespace zolm::fuzz
