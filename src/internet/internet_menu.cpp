#include "internet/internet_menu.hpp"

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/menu.hpp"
#include "game/game_state.hpp"
#include "game/panels.hpp"
#include "game/random.hpp"
#include "internet/reports.hpp"
#include "internet/site_menu.hpp"
#include "internet/upload.hpp"

namespace zolm {

namespace {

// The rating divided by each kind's divisor bounds the day's letters of that kind.
constexpr PerKind<double> kMailDivisor{{6, 10, 6, 12, 25}};

// Players write about bugs only while the released version has more than the genuine reports.
std::uint16_t bug_mail(ReportKind kind) {
    const std::uint16_t genuine = wrap16(game.known_reports[kind] - game.false_reports[kind]);
    const std::uint16_t released = game.released_bugs[kind];
    if (released != 0 && released > genuine) return random_trunc(game.rating / kMailDivisor[kind]);
    return 0;
}

}  // namespace

void check_mail() {
    PerKind<std::int32_t> count;
    for (ReportKind kind : kAllKinds) {
        count[kind] =
            is_bug(kind) ? bug_mail(kind) : random_trunc(game.rating / kMailDivisor[kind]);
    }
    const std::uint16_t spam = random_not_zero(3);

    // Drawn before it looks whether today's mail was read: a second visit reads nothing
    // but still takes its draws, and every later draw of the game follows from them.
    if (game.mail_checked_today) {
        show_message("You've already checked mail today!");
        return;
    }
    spend_minutes(30);
    clear_screen();
    goto_xy(1, 5);
    if (spam == 2) {
        write_text("You've spent another 30 minutes to clear all this useless spam...");
        end_line();
        spend_minutes(30);
    }
    write_report_counts(count, {" minor bugs;", " major bugs;", " minor RFE's;", " major RFE's;",
                                " global RFE's in letters."});
    receive_reports(count);
    game.mail_checked_today = true;
    read_key();
}

void internet_menu() {
    const Menu menu{.top_row = 5,
                    .entries = {"Check mail.", "Go to \"" + std::string(kSiteAddress) + "\".",
                                "Upload new version."}};
    for (;;) {
        clear_screen();
        draw_status_panel();
        draw_menu(menu);
        const auto choice = static_cast<std::uint8_t>(menu_select(menu));
        if (choice == 1) check_mail();
        if (choice == 2) site_menu();
        if (choice == 3) upload_version(Upload::Ordinary);
        if (choice == 0 || game.minutes_left <= 0) return;
    }
}

}  // namespace zolm
