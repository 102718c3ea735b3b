#pragma once

namespace zolm {

// Work on the web site: the reporting policy, the site and bug-database updates,
// the 1.0.0 release and discarding all bug reports.
void projects_menu();

}  // namespace zolm
