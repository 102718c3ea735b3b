#pragma once
// The options that tell of games and play none: the link to a game (--link) and the
// ranking of a board (--board). Each returns its text for standard output, or nullopt
// when it cannot be made: `err` then says why. Warnings about a record go to `err`.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/command_line.hpp"

namespace zolm {

// The link to the game in `source` (a record file or a link), after `site`, the
// address of the page (may be empty).
std::optional<std::string> link_report(const std::string& source, std::string_view site,
                                       std::ostream& err);

// The ranking of the board in the file at `path`, as a table or CSV. An entry's record
// file is found from the board's folder.
std::optional<std::string> board_report(const std::string& path, ReportFormat format,
                                        std::ostream& err);

}  // namespace zolm
