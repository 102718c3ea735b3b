/*
 * Adds a batch of reports to the game's record and prints its counts, for mail and the site
 * database alike; the batch itself is left unchanged for the caller.
 */
#include "internet/reports.hpp"

#include "console/console.hpp"

namespace zolm {

void receive_reports(const PerKind<std::int32_t>& count) {
    for (ReportKind kind : kAllKinds) game.known_reports[kind] += count[kind];
    for (ReportKind kind : kBugKinds)
        game.db_backlog_bugs[kind] = wrap16(game.db_backlog_bugs[kind] + count[kind]);
}

void write_report_counts(const PerKind<std::int32_t>& count,
                         const std::array<const char*, 5>& texts) {
    write_text("There were:");
    end_line();
    for (ReportKind kind : kAllKinds) {
        write_integer(count[kind]);
        // The kind's number is the index, so callers list their texts in that order.
        write_text(texts[static_cast<std::size_t>(kind)]);
        end_line();
    }
}

}  // namespace zolm
