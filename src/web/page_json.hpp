#pragma once
// The one wire form between the game module and the page: every message, and every
// answer to a call of the page's, is a JSON object written here and parsed in one place
// of the glue (web_glue.js lists them). Pure: no page, no heap.
#include <string>
#include <string_view>

namespace zolm {

class Json {
public:
    Json& open_object();
    Json& close_object();
    Json& open_array();
    Json& close_array();
    Json& key(std::string_view name);
    // A string of UTF-8 text, as the lines layer and the messages write it.
    Json& text(std::string_view utf8);
    // A string whose characters are these bytes (a screen row's cells), each its own
    // char code, whatever the page's encoding of text.
    Json& chars(std::string_view bytes);
    Json& number(long long value);
    Json& boolean(bool value);
    Json& null();
    // A value written elsewhere as JSON (the days' figures).
    Json& raw(std::string_view json);

    const std::string& str() const { return out_; }

private:
    void before_value();
    void quoted(std::string_view bytes, bool escape_high);

    std::string out_;
    bool after_value_ = false;  // a comma goes before the next value or key
};

// A message to the page: an object whose "kind" names it, left open for its members
// (tell_page.hpp closes and sends it).
Json page_message(std::string_view kind);

}  // namespace zolm
