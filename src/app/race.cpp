/*
 * Writes the texts of a race from two game histories, ours and the ghost's. While the game goes
 * on, GhostRace::looked() compares the number of days logged with the last one it announced, and
 * on a change sends ghost_line()'s text to the inner backend. Afterwards race_summary() sets both
 * games' last figures in columns. Days count from 1, so day N is at index N - 1 and the size of
 * the list is also the last day's number.
 */
#include "app/race.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/history_text.hpp"
#include "console/format_real.hpp"

namespace zolm {

namespace {

// Ours less the ghost's, as the screen writes the figure: "+2.1", "-0.25", "0.0".
std::string difference(double ours, double ghosts, int decimals) {
    const double d = ours - ghosts;
    const std::string size = format_real(std::fabs(d), 1, decimals);
    // A size written with zeros alone gets no sign: -0.02 at one decimal stands as "0.0", not
    // "-0.0". The test is on the text, since the number itself isn't zero.
    if (size.find_first_not_of("0.") == std::string::npos) return size;
    return (d > 0 ? "+" : "-") + size;
}

std::string uploads_text(int uploads) {
    return std::to_string(uploads) + (uploads == 1 ? " upload" : " uploads");
}

std::string ended_how(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won: return "won on";
        case Outcome::Lost: return "lost on";
        case Outcome::Quit: return "quit on";
        case Outcome::Unfinished: break;
    }
    return "its record ends on";
}

// How a game ended: "won, day 40", or where its record stops.
std::string ended_cell(const GameHistory& game) {
    if (!game.last) return std::string(outcome_name(game.outcome)) + ", before day 1";
    return std::string(outcome_name(game.outcome)) + ", day " + std::to_string(game.days.size());
}

// Gives seven cells in the order of race_summary's labels, in both returns: race_summary reads
// this list by the labels' indexes, so a row added there needs a cell in each return here.
std::vector<std::string> figures_column(const GameHistory& game, const char* heading) {
    if (!game.last) return {heading, ended_cell(game), "-", "-", "-", "-", std::to_string(game.keys)};
    const DayFigures& f = *game.last;
    return {heading,
            ended_cell(game),
            date_text(f),
            rating_text(f.rating) + "%",
            loyalty_text(f.fan_loyalty),
            game_version_text(f.version),
            std::to_string(game.keys)};
}

}  // namespace

std::string ghost_line(const GameHistory& ghost, std::size_t day, const DayFigures& ours) {
    if (day == 0) return "";
    if (day <= ghost.days.size()) {
        const DayFigures& g = ghost.days[day - 1];
        return "Ghost day " + std::to_string(day) + ": rating " + rating_text(g.rating) +
               "%, loyalty " + loyalty_text(g.fan_loyalty) + ", " + game_version_text(g.version) +
               ", " + uploads_text(g.uploads) + "; you " + difference(ours.rating, g.rating, 1) +
               ", " + difference(ours.fan_loyalty, g.fan_loyalty, 2);
    }
    // Reached only past the ghost's last day; `ours` plays no part from here on.
    if (!ghost.last) return "Ghost: its record ends before the first day";
    const DayFigures& g = *ghost.last;
    return "Ghost: " + ended_how(ghost.outcome) + " day " + std::to_string(ghost.days.size()) +
           " (" + date_text(g) + "), rating " + rating_text(g.rating) + "%, loyalty " +
           loyalty_text(g.fan_loyalty) + ", " + game_version_text(g.version);
}

void GhostRace::looked() {
    const GameHistory& ours = so_far();
    // The day alone can't tell the first call: day_ starts at 0, as does the count of days before
    // the first morning, and the title would then wait for day 1.
    if (titled_ && ours.days.size() == day_) return;
    titled_ = true;
    day_ = ours.days.size();
    // The list is empty on day 0, and back() must not be called on it then.
    const std::string line = day_ == 0 ? "" : ghost_line(ghost_, day_, ours.days.back());
    inner_.set_line_below(line);
    inner_.set_title("zolm racing " + name_ + (line.empty() ? "" : ": " + line));
}

std::string race_summary(const GameHistory& ours, const GameHistory& ghost,
                         std::string_view name) {
    const std::vector<std::string> labels = {"",       "Ended",       "Date", "Rating",
                                             "Fan loyalty", "Version", "Keys"};
    const std::vector<std::string> you = figures_column(ours, "You");
    const std::vector<std::string> them = figures_column(ghost, "Ghost");
    // The first two columns are padded to their widest cell plus two spaces; nothing follows the
    // third. With "Fan loyalty" the widest label at 11, "Date" gets 11 - 4 + 2 = 9 spaces.
    std::size_t label_width = 0, you_width = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        label_width = std::max(label_width, labels[i].size());
        you_width = std::max(you_width, you[i].size());
    }
    std::string text = "The race against " + std::string(name) + ":\n";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string line = labels[i] + std::string(label_width - labels[i].size() + 2, ' ') +
                           you[i] + std::string(you_width - you[i].size() + 2, ' ') + them[i];
        text += line + "\n";
    }
    return text;
}

}  // namespace zolm
