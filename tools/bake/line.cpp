/*
 * Breaks source text into words, lists, numbers and options, and throws an `Error` on text that it
 * cannot take. `splitWords` makes the words of a line, remembering which began with a quote, and
 * `Options` then reads the unquoted ones as settings. The typed getters parse only when asked, so
 * a malformed number is reported at its first use and not when the line is read.
 */
#include "bake/line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bake/report.h"

namespace grelo::bake {

namespace {

// Counting the carriage return as space keeps it out of the last word of a line that ends in CR
// LF.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Moves `text` past the word; it must not be empty on entry. Quotes may also open inside a word:
// `name="a b"` gives `name=a b`, which does not count as quoted.
Word takeWord(std::string_view& text) {
    Word word{.text = {}, .quoted = text.front() == '"'};
    bool inQuotes = false;
    for (; !text.empty() && (inQuotes || !isSpace(text.front())); text.remove_prefix(1)) {
        if (text.front() == '"') {
            inQuotes = !inQuotes;
        } else {
            word.text += text.front();
        }
    }
    if (inQuotes) throw Error("a quote is not closed");
    return word;
}

} // namespace

const std::string& Line::word(std::size_t index, std::string_view what) const {
    if (index >= words.size()) throw Error("{} is missing", what);
    return words[index].text;
}

std::vector<Word> splitWords(std::string_view text) {
    std::vector<Word> words;
    while (!text.empty()) {
        if (isSpace(text.front())) {
            text.remove_prefix(1);
            continue;
        }
        Word word = takeWord(text);
        // Only a `#` standing alone starts a comment, so `color=#fff` and `#fff` remain words.
        if (word.text == "#" && !word.quoted) break;
        words.push_back(std::move(word));
    }
    return words;
}

// Gives one piece more than there are separators: `a,,b` has an empty middle piece, and an empty
// text gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

double parseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text. `from_chars` also reads `inf` and `nan`, which are
    // refused here.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        throw Error("'{}' is not a number", text);
    }
    return value;
}

std::vector<double> parseNumbers(std::string_view text, std::size_t count, char separator) {
    std::vector<double> numbers;
    for (const std::string& piece : split(text, separator)) numbers.push_back(parseNumber(piece));
    if (numbers.size() == 1) numbers = std::vector(count, numbers.front());
    if (numbers.size() != count) throw Error("'{}' should be {} numbers", text, count);
    return numbers;
}

Options::Options(const Line& line, std::size_t first, std::string_view known) {
    const std::vector<std::string> names = split(known, ' ');
    for (std::size_t i = first; i < line.words.size(); ++i) {
        // Quoted words are captions, whatever they contain.
        if (line.words[i].quoted) continue;
        const std::string& word = line.words[i].text;
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // The name is checked before the value, so a misspelt `name=` is reported too.
        if (std::ranges::find(names, name) == names.end()) throw Error("unknown option '{}' (known: {})", name, known);
        // A bare flag is stored with an empty value, so `has` is true for it. `name=` stores
        // nothing and leaves an earlier value standing; otherwise the last value wins.
        if (equals == std::string::npos) {
            values_[name] = "";
        } else if (equals + 1 < word.size()) {
            values_[name] = word.substr(equals + 1);
        }
    }
}

std::string Options::text(std::string_view name, std::string_view fallback) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string(fallback) : found->second;
}

double Options::number(std::string_view name, double fallback) const {
    return has(name) ? parseNumber(text(name)) : fallback;
}

// The fallback's length is also the count of numbers that the option must have.
std::vector<double> Options::numbers(std::string_view name, std::vector<double> fallback, char separator) const {
    return has(name) ? parseNumbers(text(name), fallback.size(), separator) : fallback;
}

// The map is sorted by name, so `b=2 a=1` and `a=1 b=2` both give `a=1 b=2 `.
std::string Options::fingerprint() const {
    std::string all;
    for (const auto& [name, value] : values_) all += name + '=' + value + ' ';
    return all;
}

} // namespace grelo::bake
