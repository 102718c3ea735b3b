#pragma once
// Where each function of a C++ source begins and ends, read from its text alone (no
// includes, no compiler), so that a source for any platform can be measured.
#include <string>
#include <string_view>
#include <vector>

namespace function_length {

struct FunctionSpan {
    std::string name;    // as written before its parameters: "upload_version", "Menu::row_of"
    int first_line = 0;  // the first line of its declaration (a template head included)
    int last_line = 0;   // the line of its closing brace
    int lines() const { return last_line - first_line + 1; }
};

struct Scan {
    std::vector<FunctionSpan> functions;
    std::string error;  // "line N: ..." where the text could not be read; then no spans
};

// Every function with a body at namespace or class scope. A lambda or a local class
// counts as part of the function it stands in. Preprocessor lines are skipped whole, so
// braces that balance only per #if branch are an error, never a guess.
Scan function_spans(std::string_view source);

}  // namespace function_length
