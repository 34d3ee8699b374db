#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace grelo::bake {

struct Word {
    std::string text;
    /// The word began with a double quote.
    bool quoted = false;
};

/// One source line after loops, macros and variables have been expanded. Never without words.
struct Line {
    std::string place;
    std::vector<Word> words;

    /// Throws, saying that `what` is missing, when the line is too short.
    const std::string& word(std::size_t index, std::string_view what) const;
    const std::string& command() const { return words.front().text; }
};

/// Splits at spaces outside double quotes, and drops a comment.
std::vector<Word> splitWords(std::string_view text);
std::vector<std::string> split(std::string_view text, char separator);
double parseNumber(std::string_view text);
/// Exactly `count` numbers; a single one stands for all of them.
std::vector<double> parseNumbers(std::string_view text, std::size_t count, char separator = ',');

/// The `name=value` and bare `flag` words of a line. `name=` with no value counts as absent.
class Options {
public:
    Options() = default;
    /// Reads the unquoted words from `first` on. `known` lists the permitted names, separated by spaces.
    Options(const Line& line, std::size_t first, std::string_view known);

    bool has(std::string_view name) const { return values_.contains(name); }
    std::string text(std::string_view name, std::string_view fallback = {}) const;
    double number(std::string_view name, double fallback) const;
    std::vector<double> numbers(std::string_view name, std::vector<double> fallback, char separator = ',') const;
    std::string fingerprint() const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace grelo::bake
