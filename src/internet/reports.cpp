#include "internet/reports.hpp"

#include "console/console.hpp"

namespace zolm {

void receive_reports(const PerKind<std::int32_t>& count) {
    GameState& g = game;
    for (ReportKind kind : kAllKinds) g.known_reports[kind] += count[kind];
    g.db_backlog_minor_bugs = wrap16(g.db_backlog_minor_bugs + count[ReportKind::MinorBug]);
    g.db_backlog_major_bugs = wrap16(g.db_backlog_major_bugs + count[ReportKind::MajorBug]);
}

void write_report_counts(const PerKind<std::int32_t>& count,
                         const std::array<const char*, 5>& texts) {
    write_text("There were:");
    end_line();
    for (ReportKind kind : kAllKinds) {
        write_integer(count[kind]);
        write_text(texts[static_cast<std::size_t>(kind)]);
        end_line();
    }
}

}  // namespace zolm
