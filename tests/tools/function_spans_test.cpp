/*
 * Runs function_spans over small sources and compares what it finds, flattened to one string, with
 * the string expected. The cases cover what counts as a function, which braces count, and which
 * sources must be refused with an error. One helper turns either outcome of a scan into text, so a
 * single table of strings serves both.
 */
#include "function_length/function_spans.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using function_length::function_spans;

// The spans as "name first-last", one after another.
std::string spans(const std::string& source) {
    const function_length::Scan scan = function_spans(source);
    if (!scan.error.empty()) return "error: " + scan.error;
    std::string text;
    for (const auto& span : scan.functions) {
        if (!text.empty()) text += ", ";
        text += span.name + " " + std::to_string(span.first_line) + "-" +
                std::to_string(span.last_line);
    }
    return text;
}

struct Case {
    const char* what;
    const char* source;
    // "" means that no function may be found; a text starting with "error: " means that the scan
    // must fail with that message.
    const char* expected;
};

const Case kCases[] = {
    {"a function from its declaration's first line to its closing brace",
     "int\nf(int a,\n  int b) {\n  return a + b;\n}\n", "f 1-5"},
    {"braces in comments and literals are no braces",
     "void f() {\n  // }\n  /* } */ const char* s = \"}\\\"}\";\n  char c = '}';\n"
     "  auto r = R\"x(}\n)\")x\";\n}\nvoid g() {}\n",
     "f 1-7, g 8-8"},
    {"a digit separator is no character literal",
     "int f() { return 1'000'000; }\nint g() {\n}\n", "f 1-1, g 2-3"},
    {"namespaces, classes with inline members, access specifiers, nested classes",
     "namespace a {\nnamespace {\nstruct S : Base {\npublic:\n  int size() const {\n    return 1;\n"
     "  }\n  struct Inner {\n    void go() {}\n  };\n};\n}  // namespace\n}  // namespace a\n",
     "size 5-7, go 9-9"},
    {"qualified names, constructors with braced member initializers, destructors, operators",
     "Foo::Foo(int a)\n    : a_(a), b_{a, 2}, c_{} {\n}\nFoo::~Foo() {}\n"
     "bool operator==(const Foo&, const Foo&) { return true; }\n"
     "int& Foo::operator[](int i) { return a_; }\nvoid Foo::operator()() {}\n",
     "Foo::Foo 1-3, Foo::~Foo 4-4, operator== 5-5, Foo::operator[] 6-6, Foo::operator() 7-7"},
    {"tables, braced initializers, enums and declarations are no functions",
     "constexpr Entry kEntries[] = {\n  {\"a\", 1},\n  {\"b\", 2},\n};\nMenu menu{.top_row = 5};\n"
     "enum class Kind : int { A, B };\nvoid declared(int x);\nstruct S { int x{0}; };\n",
     ""},
    {"a template head belongs to its function; a lambda in an initializer is a function",
     "template <class T, typename U = int>\nT twice(T value) {\n  return value + value;\n}\n"
     "const auto greet = [](int times) {\n  return times;\n};\n",
     "twice 1-4, greet 5-7"},
    {"a lambda inside a function counts with it",
     "void f() {\n  auto g = [] {\n    return 1;\n  };\n}\n", "f 1-5"},
    {"extern \"C\" blocks and preprocessor lines, braces in them skipped",
     "#define OPEN {\nextern \"C\" {\n#if X\nint h() { return 0; }\n#endif\n}\n", "h 4-4"},
    {"an unclosed brace is an error", "void f() {\n  if (x) {\n}\n",
     "error: line 1: a { is never closed"},
    {"braces that balance only per preprocessor branch are an error",
     "#ifdef A\nvoid f(int a) {\n#else\nvoid f() {\n#endif\n}\n",
     "error: line 2: a { is never closed"},
    {"a closing brace too many is an error", "void f() {}\n}\n", "error: line 2: a } closes nothing"},
    {"an unclosed comment is an error", "void f() {}\n/* {\n", "error: line 2: a comment is never closed"},
};

TEST(FunctionSpans, FindsEachFunctionAndReadsOnlyWhatItCan) {
    // EXPECT_EQ goes on after a mismatch, so one run reports every failing case, each with its
    // description.
    for (const Case& c : kCases) EXPECT_EQ(spans(c.source), c.expected) << c.what;
}

}  // namespace
