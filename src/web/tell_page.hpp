#pragma once
// The one call that carries a message from the game module to the page.
#include "web/page_json.hpp"

namespace zolm {

// Closes `message` (a page_message) and tells it to the page, whose tell(message) hears
// it parsed, at once.
void tell_page(Json& message);

}  // namespace zolm
