/*
 * Closes the message's outer object, then hands its text to the page's JavaScript.
 */
#include "web/tell_page.hpp"

#include <emscripten.h>

namespace zolm {

namespace {

EM_JS(void, web_tell, (const char* message), {
    Module.told(UTF8ToString(message));
});

}  // namespace

void tell_page(Json& message) {
    message.close_object();
    web_tell(message.str().c_str());
}

}  // namespace zolm
