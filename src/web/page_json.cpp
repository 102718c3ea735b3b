/*
 * Builds JSON text by appending to one string, with the commas placed by a single flag,
 * after_value_. Values and keys pass through before_value(), which writes the comma when something
 * precedes them at the same level. Nesting is not tracked, so the caller pairs each open with its
 * close.
 */
#include "web/page_json.hpp"

namespace zolm {

void Json::before_value() {
    if (after_value_) out_ += ',';
    after_value_ = true;
}

Json& Json::open_object() {
    before_value();
    out_ += '{';
    after_value_ = false;
    return *this;
}

Json& Json::close_object() {
    out_ += '}';
    // The closed object is itself a value of its parent, so what follows it needs a comma.
    after_value_ = true;
    return *this;
}

Json& Json::open_array() {
    before_value();
    out_ += '[';
    after_value_ = false;
    return *this;
}

Json& Json::close_array() {
    out_ += ']';
    after_value_ = true;
    return *this;
}

Json& Json::key(std::string_view name) {
    before_value();
    quoted(name, false);
    out_ += ':';
    // No comma may come between the colon and the value: key("a").number(1).key("b") gives
    // "a":1,"b":
    after_value_ = false;
    return *this;
}

// JSON holds any character but these literally; the rest of UTF-8 passes as it is.
void Json::quoted(std::string_view bytes, bool escape_high) {
    static const char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (byte < 0x20 || (escape_high && byte >= 0x7f)) {
            out_ += "\\u00";
            out_ += kHex[byte >> 4];
            out_ += kHex[byte & 15];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
}

Json& Json::text(std::string_view utf8) {
    before_value();
    quoted(utf8, false);
    return *this;
}

Json& Json::chars(std::string_view bytes) {
    before_value();
    quoted(bytes, true);
    return *this;
}

Json& Json::number(long long value) {
    before_value();
    out_ += std::to_string(value);
    return *this;
}

Json& Json::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
    return *this;
}

Json& Json::null() {
    before_value();
    out_ += "null";
    return *this;
}

// Appended unchecked, so `json` has to be one complete value.
Json& Json::raw(std::string_view json) {
    before_value();
    out_ += json;
    return *this;
}

Json page_message(std::string_view kind) {
    Json message;
    message.open_object().key("kind").text(kind);
    return message;
}

}  // namespace zolm
