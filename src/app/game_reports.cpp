/*
 * Builds two texts without playing a game: one record packed into a link, or a ranking of the
 * games a board lists. link_report turns down what it can before it reads the source. board_report
 * pairs each entry with its record first and ranks the pairs together.
 */
#include "app/game_reports.hpp"

#include <filesystem>
#include <vector>

#include "app/board.hpp"
#include "app/board_text.hpp"
#include "app/deflate.hpp"
#include "app/game_link.hpp"
#include "app/shown_text.hpp"

namespace zolm {

namespace {

// A relative file name of a board's entry names a file beside the board.
std::string beside(const std::string& board_path, const std::string& source) {
    const std::filesystem::path file(source);
    if (file.is_absolute()) return source;
    // A board "cups/may.txt" with the entry "a.rec" gives "cups/a.rec"; a board named without a
    // folder leaves the entry as it is.
    return (std::filesystem::path(board_path).parent_path() / file).string();
}

RecordRead entry_record(const std::string& board_path, const BoardEntry& entry) {
    // An entry without a source gets an empty result with no error text, and still takes its place
    // in the ranking's input.
    if (entry.source.empty()) return {};
    if (is_link(entry.source)) return record_of_link(entry.source).read;
    return read_record_file(beside(board_path, entry.source));
}

}  // namespace

std::optional<std::string> link_report(const std::string& source, std::string_view site,
                                       std::ostream& err) {
    if (!deflate_available()) {
        err << "zolm: cannot make a link: " << links_unavailable() << '\n';
        return std::nullopt;
    }
    if (site.find('#') != std::string_view::npos) {
        err << "zolm: the site's address '" << shown_name(site)
            << "' has a fragment (#...), where the link puts the game\n";
        return std::nullopt;
    }
    const RecordSource read = read_record_source(source);
    if (!read.read.error.empty()) {
        err << "zolm: " << read.read.error << '\n';
        return std::nullopt;
    }
    if (!read.read.warning.empty()) err << "zolm: " << read.read.warning << '\n';
    // Passing the key on means a link made from a link still opens at the same N.
    const std::optional<std::string> link = record_link(read.read.record, site, read.key);
    if (!link) {
        err << "zolm: cannot make a link: the record could not be packed\n";
        return std::nullopt;
    }
    return *link + "\n";
}

std::optional<std::string> board_report(const std::string& path, ReportFormat format,
                                        std::ostream& err) {
    const FileText file = read_game_file(path, "board");
    if (!file.error.empty()) {
        err << "zolm: " << file.error << '\n';
        return std::nullopt;
    }
    std::vector<BoardGame> games;
    for (BoardEntry& entry : parse_board(file.text)) {
        // The record is read before the next line moves the entry away. A record that fails to
        // read keeps its error in `read` and does not stop the board.
        RecordRead read = entry_record(path, entry);
        games.push_back({std::move(entry), std::move(read)});
    }
    const BoardRanking board = rank_board(games);
    return format == ReportFormat::Csv ? board_csv(board) : board_table(board);
}

}  // namespace zolm
