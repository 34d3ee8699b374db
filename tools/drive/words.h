#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace grelo::drive {

/// The words of a script's line, taken from the front. Double quotes keep blanks in a word, and a word that starts
/// with "#" starts a comment. Asking for what is not there is a `Failure`.
class Words {
public:
    explicit Words(std::string_view line);

    bool empty() const { return words_.empty(); }
    bool nextIsNumber() const;

    /// Takes the words of `phrase` if they come next.
    bool accept(std::string_view phrase);
    std::string word();
    int integer();
    float number();
    /// All that is left, joined by blanks.
    std::string rest();
    void expectEnd() const;

private:
    std::deque<std::string> words_;
};

} // namespace grelo::drive
