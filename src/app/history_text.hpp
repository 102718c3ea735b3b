#pragma once
// The figures of each day as text: an aligned table for a person, CSV for a
// spreadsheet, JSON for the page. Numbers read as the game's screens show them.
#include <string>

#include "app/game_history.hpp"

namespace zolm {

// As the status panel writes them: "1996.01.28", "30.0", "25.00", "Gamma 1" or "1.02".
std::string date_text(const DayFigures& figures);
std::string rating_text(double rating);
std::string loyalty_text(double fan_loyalty);
std::string game_version_text(double version);

std::string history_table(const GameHistory& history);
std::string history_csv(const GameHistory& history);
std::string history_json(const GameHistory& history);

}  // namespace zolm
