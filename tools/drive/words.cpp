/*
 * Splits a script line once and then hands out its words from the front. Reading a word removes
 * it, and fails if there is none or it has the wrong form, so a command must read its arguments in
 * order.
 */
#include "drive/words.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "drive/failure.h"
#include "engine/io/parse.h"
#include "engine/io/strings.h"

namespace grelo::drive {

Words::Words(std::string_view line) {
    std::istringstream text{std::string(line)};
    // A # begins a comment only where a word would start: a#b is one word, and a quoted "#" is
    // kept.
    for (std::string word; text >> std::ws && !text.eof() && text.peek() != '#';) {
        if (!(text >> std::quoted(word))) fail("a quote is not closed");
        words_.push_back(word);
    }
}

bool Words::nextIsNumber() const {
    return !empty() && parseFloat(words_.front());
}

bool Words::accept(std::string_view phrase) {
    const std::vector<std::string> wanted = split(phrase, ' ');
    // Compares whole words. On a mismatch nothing is removed, so the next phrase can be tried.
    if (wanted.size() > words_.size() || !std::equal(wanted.begin(), wanted.end(), words_.begin())) return false;
    words_.erase(words_.begin(), words_.begin() + std::ssize(wanted));
    return true;
}

std::string Words::word() {
    if (empty()) fail("the line ends too early");
    std::string first = std::move(words_.front());
    words_.pop_front();
    return first;
}

int Words::integer() {
    const std::string text = word();
    const std::optional<int> value = parseInt(text);
    if (!value) fail("\"{}\" is no whole number", text);
    return *value;
}

float Words::number() {
    const std::string text = word();
    const std::optional<float> value = parseFloat(text);
    if (!value) fail("\"{}\" is no number", text);
    return *value;
}

std::string Words::rest() {
    // Needs at least one word. Single blanks join the words, so wider gaps survive only inside
    // quotes.
    std::string text = word();
    while (!empty()) text += " " + word();
    return text;
}

void Words::expectEnd() const {
    if (!empty()) fail("\"{}\" is one word too many", words_.front());
}

} // namespace grelo::drive
