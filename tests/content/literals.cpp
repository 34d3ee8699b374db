/*
 * Cuts C++ source into tokens and reports its string literals with the calls they stand in.
 * tokensOf peels tokens off the front, with tokenLength deciding how far each one reaches, and
 * drops comments, spaces and newlines. literalsIn then walks the tokens with a stack of open
 * brackets, so a literal learns its callee and argument when it is met, but its argumentCount when
 * its bracket closes.
 */
#include "content/literals.h"

#include <fmt/format.h>

#include <cctype>

namespace grelo {

namespace {

struct Token {
    std::string text;
    bool isString = false;
    int line = 0;

    // A character literal such as '(' keeps its quotes and is three characters long, so it is not
    // taken for a bracket.
    bool isOneOf(std::string_view marks) const {
        return !isString && text.size() == 1 && marks.find(text) != marks.npos;
    }
};

bool isWordCharacter(unsigned char c) {
    return std::isalnum(c) || c == '_';
}

// When `end` is missing, the sum comes to code.size(), so the token takes the whole rest.
std::size_t lengthThrough(std::string_view code, std::string_view end) {
    return std::min(code.find(end), code.size() - end.size()) + end.size();
}

/// The length of the comment, literal, word or mark at the front of `code`.
std::size_t tokenLength(std::string_view code) {
    if (code.starts_with("//") || code.starts_with("#include")) return lengthThrough(code, "\n");
    if (code.starts_with("/*")) return lengthThrough(code, "*/");
    // For R"x(ab)x" the end sought is )x". The token starts with R, so tokensOf keeps it as plain
    // text, not as a literal.
    if (code.starts_with("R\"")) return lengthThrough(code, fmt::format("){}\"", code.substr(2, code.find('(') - 2)));
    std::size_t length = 1;
    if (code.front() == '"' || code.front() == '\'') {
        while (length < code.size() && code[length] != code.front()) length += code[length] == '\\' ? 2 : 1;
        // Stepping two over an escape can overshoot the end of unclosed text, hence the cap.
        return std::min(length + 1, code.size());
    }
    if (!isWordCharacter(code.front())) return length;
    // Taking in the apostrophe keeps a digit separator from opening a character literal.
    const bool isNumber = std::isdigit(static_cast<unsigned char>(code.front()));
    while (length < code.size() && (isWordCharacter(code[length]) || (isNumber && code[length] == '\''))) ++length;
    return length;
}

std::vector<Token> tokensOf(std::string_view code) {
    std::vector<Token> tokens;
    for (int line = 1; !code.empty();) {
        const std::string_view text = code.substr(0, tokenLength(code));
        code.remove_prefix(text.size());
        if (text.starts_with('"')) {
            // Adjacent literals become one token: "a" "b" gives ab, at the line of the first.
            if (tokens.empty() || !tokens.back().isString) tokens.push_back({"", true, line});
            tokens.back().text += text.substr(1, text.size() - 2);
        } else if (!text.starts_with("//") && !text.starts_with("/*") && text != " " && text != "\n") {
            tokens.push_back({std::string(text), false, line});
        }
        // Counted after the push, so a token carries the line it begins on.
        line += static_cast<int>(std::ranges::count(text, '\n'));
    }
    return tokens;
}

struct Bracket {
    std::string callee;
    int commas = 0;
    std::vector<std::size_t> literals;
};

} // namespace

std::vector<Literal> literalsIn(std::string_view code, const std::string& file) {
    const std::vector<Token> tokens = tokensOf(code);
    std::vector<Literal> literals;
    // Two empty brackets at the bottom keep open.end()[-2] valid outside a call.
    std::vector<Bracket> open(2);
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        const Token &before = tokens[i - 1], &token = tokens[i], &after = tokens[i + 1];
        if (token.isString) {
            open.back().literals.push_back(literals.size());
            literals.push_back({.text = token.text,
                                .place = fmt::format("{}:{}", file, token.line),
                                .callee = open.back().callee,
                                .outerCallee = open.end()[-2].callee,
                                .argument = open.back().commas,
                                .alone = before.isOneOf("(,") && after.isOneOf("),"),
                                .continued = after.isOneOf("+")});
        } else if (token.isOneOf("([{")) {
            open.push_back({.callee = token.isOneOf("(") ? before.text : ""});
        } else if (token.isOneOf(",")) {
            ++open.back().commas;
        } else if (token.isOneOf(")]}") && open.size() > 2) {
            // In log(format("a", 1), "b"); the literal a is argument 0 of 2 in format, with log as
            // outerCallee, and b is argument 1 of 2 in log.
            for (std::size_t index : open.back().literals) literals[index].argumentCount = open.back().commas + 1;
            open.pop_back();
        }
    }
    return literals;
}

} // namespace grelo
