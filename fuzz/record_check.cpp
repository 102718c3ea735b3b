// Any bytes as a record file: refused with a one-line message that no byte of the file
// can turn into a control of the terminal, or read, and then written again the same.
#include <string_view>

#include "app/record_file.hpp"
#include "checks.hpp"

namespace zolm::fuzz {

namespace {

bool has_control(std::string_view message) {
    for (char ch : message)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) return true;
    return false;
}

std::string text_of(const Record& record) {
    std::string text = record_header(record.seed, record.debug_value);
    for (const KeyEvent& key : record.keys) text += record_key_line(key);
    return text;
}

}  // namespace

std::string check_record(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const RecordRead read = parse_record(text, "fuzz.rec");
    const std::string_view name = "record file 'fuzz.rec', line ";
    for (const std::string& message : {read.error, read.warning}) {
        if (has_control(message)) return "a control byte in the message: " + message;
        if (!message.empty() && message.rfind(name, 0) != 0)
            return "a message that does not name the file and line: " + message;
    }
    if (!read.error.empty()) return read.warning.empty() ? "" : "a warning beside the error";
    for (const KeyEvent& key : read.record.keys)
        if (key.type != KeyEvent::Type::Key || key.count < 1 || key.count > 2)
            return "a key that is no key press of one or two codes";
    const std::string again = text_of(read.record);
    const RecordRead reread = parse_record(again, "fuzz.rec");
    if (!reread.error.empty() || !reread.warning.empty() || text_of(reread.record) != again)
        return "written again, the record reads otherwise: " + reread.error;
    return "";
}

}  // namespace zolm::fuzz
