#pragma once

namespace zolm {

// The game's web site: the report database and the projects.
void site_menu();

// Collects the reports waiting online; a hidden share of them is false.
void check_database();

}  // namespace zolm
