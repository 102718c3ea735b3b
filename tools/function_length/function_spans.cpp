/*
 * Turns C++ text into function spans in two passes: Lexer cuts it into tokens that keep their line
 * numbers, then Reader walks them with one shared position, next_. Reader gathers the tokens of a
 * declaration until a `{` and builds a Head from them to decide what that brace opens. Namespaces
 * and classes are read recursively, function bodies are skipped whole and recorded, and other
 * braces shrink to a single "{}" token in the declaration. The first ReadError from either pass
 * ends the scan, and function_spans hands it back as text.
 */
#include "function_spans.hpp"

#include <cctype>
#include <cstddef>
#include <stdexcept>

namespace function_length {

namespace {

struct Token {
    std::string text;  // a literal's text is only its first character: '"' or '\''
    int line = 0;
    int depth = 0;  // parentheses and brackets open around it, within its declaration
};

struct ReadError : std::runtime_error {
    ReadError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text as tokens, without comments, blanks and preprocessor lines.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (pos_ < text_.size()) {
            if (Token token; next(token)) out.push_back(std::move(token));
        }
        return out;
    }

private:
    // Gives '\0' past the end, so lookahead needs no bounds check. Loops that wait for a certain
    // character must still test pos_ themselves, or they would never stop on unclosed input.
    char at(std::size_t offset = 0) const {
        return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
    }
    // line_ is counted nowhere else, so a newline passed with a bare ++pos_ leaves the lines of
    // later tokens too small.
    void advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            line_start_ = true;
        }
        ++pos_;
    }

    // Consumes one item at pos_. False means it was a blank, directive or comment and token is not
    // to be used; tokens() then simply calls again.
    bool next(Token& token) {
        const char c = at();
        if (c == '\n' || std::isspace(static_cast<unsigned char>(c))) return advance(), false;
        // This test has to come before line_start_ is cleared: a # starts a directive only as the
        // first thing on its line after blanks. Only the directive goes, so the code in both
        // branches of an #if is still read.
        if (c == '#' && line_start_) return skip_directive(), false;
        line_start_ = false;
        if (c == '/' && at(1) == '/') return skip_to_line_end(), false;
        if (c == '/' && at(1) == '*') return skip_block_comment(), false;
        token.line = line_;
        // Numbers go before identifiers because is_identifier_char accepts digits too. Read apart,
        // the ' in 1'000 belongs to the number instead of opening a character literal.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(at(1))))) {
            token.text = read_number();
        } else if (is_identifier_char(c)) {
            token.text = read_identifier_or_literal();
        } else if (c == '"' || c == '\'') {
            read_quoted(c);
            token.text = std::string(1, c);
        } else if (c == ':' && at(1) == ':') {
            // Kept as one token so that a lone ":" can mark a constructor's initializer list or an
            // access label, and so that name() can step back over qualifiers.
            token.text = "::";
            pos_ += 2;
        } else {
            // Operators come out one character at a time: >> is two ">" tokens, which lets
            // skip_angles close nested template lists, and <=> is three, which in_operator_name
            // allows for.
            token.text = std::string(1, c);
            ++pos_;
        }
        return true;
    }

    void skip_to_line_end() {
        while (pos_ < text_.size() && at() != '\n') ++pos_;
    }
    void skip_directive() {
        while (pos_ < text_.size() && at() != '\n') {
            // A backslash before the newline continues the directive, so both characters are
            // passed and the next line is skipped as well.
            if (at() == '\\' && at(1) == '\n') advance();
            advance();
        }
    }
    void skip_block_comment() {
        const int first = line_;
        pos_ += 2;
        while (!(at() == '*' && at(1) == '/')) {
            if (pos_ >= text_.size()) throw ReadError(first, "a comment is never closed");
            advance();
        }
        pos_ += 2;
    }

    std::string read_number() {
        const std::size_t start = pos_;
        while (is_identifier_char(at()) || at() == '.' || at() == '\'' || exponent_sign()) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    // True for the sign in 1e-5, where the character before it is an e. The look back at pos_ - 1
    // is in range because read_number is entered on a digit or a dot, which is consumed first.
    bool exponent_sign() const {
        return (at() == '+' || at() == '-') &&
               std::string_view("eEpP").find(text_[pos_ - 1]) != std::string_view::npos;
    }

    // An identifier, or a literal's prefix (u8"", L'x', R"(...)") with its literal.
    std::string read_identifier_or_literal() {
        const std::size_t start = pos_;
        while (is_identifier_char(at())) ++pos_;
        const std::string_view word = text_.substr(start, pos_ - start);
        const bool raw = !word.empty() && word.back() == 'R' &&
                         (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
        if (raw && at() == '"') {
            read_raw_string();
            return "\"";
        }
        if ((word == "u8" || word == "u" || word == "U" || word == "L") && (at() == '"' || at() == '\'')) {
            const char quote = at();
            read_quoted(quote);
            return std::string(1, quote);
        }
        return std::string(word);
    }

    void read_quoted(char quote) {
        const int first = line_;
        ++pos_;
        while (at() != quote) {
            if (pos_ >= text_.size() || at() == '\n') throw ReadError(first, "a literal is never closed");
            // Passes the backslash here and the escaped character below, so the middle quote in
            // '\'' does not end the literal.
            if (at() == '\\') ++pos_;
            ++pos_;
        }
        ++pos_;
    }

    void read_raw_string() {
        const int first = line_;
        const std::size_t open = text_.find('(', pos_);
        if (open == std::string_view::npos) throw ReadError(first, "a raw string has no (");
        // The closing mark repeats the delimiter between the quote and the parenthesis: for
        // R"x(a)x" it is )x". Quotes and braces inside the text therefore have no effect.
        const std::string end = ")" + std::string(text_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
        const std::size_t close = text_.find(end, open);
        if (close == std::string_view::npos) throw ReadError(first, "a raw string is never closed");
        while (pos_ < close + end.size()) advance();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool line_start_ = true;
};

// What a `{` opens: Scope is read for members, Function becomes a span, and Other is skipped as
// part of a declaration that goes on.
enum class Block { Scope, Function, Other };

bool is_literal(const Token& token) { return token.text == "\"" || token.text == "'"; }

// A `=` that belongs to an operator's name (operator=, operator==, operator<=>).
bool in_operator_name(const std::vector<const Token*>& head, std::size_t at) {
    // Three tokens back is enough for the = in operator<<=, which is read as operator, <, <, =.
    // The test against `at` keeps the index from going below zero.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back)
        if (head[at - back]->text == "operator") return true;
    return false;
}

// The declaration before a `{` at namespace or class scope, template heads left out.
class Head {
public:
    explicit Head(const std::vector<Token>& tokens) {
        // Taken before template heads are dropped, so a span starts at the template line although
        // words_ no longer holds it.
        if (!tokens.empty()) first_line_ = tokens.front().line;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].text == "template" && i + 1 < tokens.size() && tokens[i + 1].text == "<") {
                i = skip_angles(tokens, i + 1);
                continue;
            }
            words_.push_back(&tokens[i]);
        }
    }

    Block block() const {
        if (words_.empty()) return Block::Other;
        if (has("namespace") || (words_[0]->text == "extern" && words_.size() == 2 &&
                                 is_literal(*words_[1])))
            return Block::Scope;
        // Has to precede the class_key test: `enum class E {` also contains "class" and would
        // otherwise be read as a scope with members.
        if (has("enum")) return Block::Other;
        if (initializer() != words_.size()) return Block::Function;  // a lambda
        const std::size_t open = parameters();
        const bool class_key = has("class") || has("struct") || has("union");
        if (open == words_.size()) return class_key ? Block::Scope : Block::Other;
        for (std::size_t i = 0; i < open; ++i)
            if (words_[i]->text == "=" && words_[i]->depth == 0 && !in_operator_name(words_, i))
                return Block::Other;  // an initializer
        // After a constructor's initializer list's colon, a brace after a name
        // initializes a member; the body's follows a `)` or a member's braces.
        for (std::size_t i = close_of(open); i < words_.size(); ++i) {
            if (words_[i]->text == ":" && words_[i]->depth == 0) {
                const std::string& last = words_.back()->text;
                // In `A(int x) : a_(x), b_{x} {` the first brace follows b_, so it is Other and
                // becomes "{}". The second then follows "{}" and is the body.
                return last == ")" || last == "{}" ? Block::Function : Block::Other;
            }
        }
        return Block::Function;
    }

    int first_line() const { return first_line_; }

    // Meant for a declaration that block() found to be a Function. A lambda takes the word before
    // its `=`; otherwise the name ends just before the parameters and grows backwards over ~ and
    // each `::` qualifier, as in Menu::~Menu.
    std::string name() const {
        if (const std::size_t equals = initializer(); equals != words_.size())
            return equals > 0 ? words_[equals - 1]->text : "lambda";
        const std::size_t open = parameters();
        std::size_t begin = open - 1;
        // Four tokens back reach the longest symbols, such as operator<=>, where the parenthesis
        // follows operator, <, = and >.
        for (std::size_t back = 1; back <= 4 && back <= open; ++back) {
            if (words_[open - back]->text == "operator") {
                begin = open - back;  // with its symbols
                break;
            }
        }
        if (begin >= 1 && words_[begin - 1]->text == "~") --begin;
        while (begin >= 2 && words_[begin - 1]->text == "::") begin -= 2;
        std::string text;
        for (std::size_t i = begin; i < open; ++i) text += words_[i]->text;
        return text;
    }

private:
    // `name = [...](...) {`: a function all the same.
    bool initializer_is_lambda(std::size_t equals) const {
        return equals + 1 < words_.size() && words_[equals + 1]->text == "[";
    }
    // The `=` of an initializer that is a lambda, or the end.
    std::size_t initializer() const {
        const std::size_t open = parameters();
        // Stops at the parameters, so a default argument's = is not taken for an initializer. The
        // first = that qualifies decides alone.
        for (std::size_t i = 0; i < open && i < words_.size(); ++i)
            if (words_[i]->text == "=" && words_[i]->depth == 0 && !in_operator_name(words_, i))
                return initializer_is_lambda(i) ? i : words_.size();
        return words_.size();
    }
    bool has(std::string_view word) const {
        // Only depth 0 counts, so `void f(struct S s)` is not taken for a class.
        for (const Token* token : words_)
            if (token->text == word && token->depth == 0) return true;
        return false;
    }
    // The first `(` at depth 0: the parameters (for operator(), its second).
    std::size_t parameters() const {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (words_[i]->text != "(" || words_[i]->depth != 0) continue;
            // In operator()(int x) the first pair of parentheses is part of the name, and the
            // parameters open two tokens further on.
            if (i >= 1 && words_[i - 1]->text == "operator" && i + 2 < words_.size()) return i + 2;
            return i;
        }
        return words_.size();
    }
    std::size_t close_of(std::size_t open) const {
        for (std::size_t i = open + 1; i < words_.size(); ++i)
            if (words_[i]->text == ")" && words_[i]->depth == 0) return i;
        return words_.size();
    }
    static std::size_t skip_angles(const std::vector<Token>& tokens, std::size_t open) {
        int depth = 0;
        for (std::size_t i = open; i < tokens.size(); ++i) {
            if (tokens[i].text == "<") ++depth;
            if (tokens[i].text == ">" && --depth == 0) return i;
        }
        return tokens.size();
    }

    // Points into the vector given to the constructor, so a Head must not be used after that
    // vector is changed or destroyed.
    std::vector<const Token*> words_;
    int first_line_ = 0;
};

class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::vector<FunctionSpan> functions() {
        read_scope(0);
        return std::move(functions_);
    }

private:
    // The members of a namespace or class, or of the file when `open_line` is 0, up to
    // and past the brace that closes it.
    void read_scope(int open_line) {
        std::vector<Token> head;
        int depth = 0;
        while (next_ < tokens_.size()) {
            Token token = tokens_[next_];
            const std::string& text = token.text;
            if (text == "}") {
                if (open_line == 0 || depth != 0) throw ReadError(token.line, "a } closes nothing");
                ++next_;
                return;
            }
            if (text == "{") {
                open_block(head, depth);
                continue;
            }
            ++next_;
            if (text == ")" || text == "]") --depth;
            if (depth < 0) throw ReadError(token.line, "a " + text + " closes nothing");
            // Set after a closer has lowered depth and before an opener raises it, so both
            // brackets of a pair carry the depth outside them. Head relies on this to find the
            // parameters at depth 0.
            token.depth = depth;
            if (text == "(" || text == "[") ++depth;
            if (depth == 0 && text == ";") {
                // A `;` ends a declaration that has no body left to read. Access labels are
                // dropped below for a similar reason: kept, they would make the next function's
                // span start at the label's line.
                head.clear();
            } else if (depth == 0 && text == ":" && head.size() == 1 &&
                       (head[0].text == "public" || head[0].text == "private" ||
                        head[0].text == "protected")) {
                head.clear();
            } else {
                head.push_back(std::move(token));
            }
        }
        if (open_line != 0) throw ReadError(open_line, "a { is never closed");
        if (depth != 0) throw ReadError(tokens_.back().line, "a ( or [ is never closed");
    }

    // Called with next_ on a `{`, and leaves it past the matching `}`. Head is cleared after a
    // scope or function, but kept after another brace, since the declaration continues.
    void open_block(std::vector<Token>& head, int depth) {
        const int line = tokens_[next_].line;
        const Head declaration(head);
        // A brace inside parentheses or brackets, such as a default argument's {} or a lambda
        // passed to a call, never opens a scope or a function of its own.
        const Block block = depth > 0 ? Block::Other : declaration.block();
        if (block == Block::Scope) {
            ++next_;
            read_scope(line);
            head.clear();
        } else if (block == Block::Function) {
            // The braced list is evaluated left to right, so the name and first line are taken
            // before skip_block moves on to the closing line.
            functions_.push_back({declaration.name(), declaration.first_line(), skip_block()});
            head.clear();
        } else {
            skip_block();
            head.push_back({"{}", line, depth});
        }
    }

    // From a `{` past its matching `}`; gives the line of that `}`.
    int skip_block() {
        const int open_line = tokens_[next_].line;
        int depth = 0;
        while (next_ < tokens_.size()) {
            // Everything up to the matching brace is passed over unexamined, which is why lambdas
            // and local classes in a body get no spans of their own.
            const Token& token = tokens_[next_++];
            if (token.text == "{") ++depth;
            if (token.text == "}" && --depth == 0) return token.line;
        }
        throw ReadError(open_line, "a { is never closed");
    }

    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    std::vector<FunctionSpan> functions_;
};

}  // namespace

Scan function_spans(std::string_view source) {
    Scan scan;
    try {
        // If anything throws ReadError, this assignment never happens, so functions stays empty
        // and no partial list is returned with the error.
        scan.functions = Reader(Lexer(source).tokens()).functions();
    } catch (const ReadError& error) {
        scan.error = error.what();
    }
    return scan;
}

}  // namespace function_length
