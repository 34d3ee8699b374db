/*
 * Fills in the braces of a text, working out arithmetic where a field is not simply a variable's
 * name. substitute() finds the fields, valueOf() decides how each is read and printed, and
 * Calculator computes the number by recursive descent: sum() calls product(), which calls
 * factor(), which returns to sum() for brackets and function arguments. They all consume the front
 * of one shared `rest_`, so the order of calls is the order of reading.
 */
#include "bake/expression.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "bake/line.h"
#include "bake/report.h"

namespace grelo::bake {

namespace {

class Calculator {
public:
    Calculator(std::string_view text, const Variables& variables, std::minstd_rand& random)
        : whole_(text), rest_(text), variables_(variables), random_(random) {}

    double result() {
        const double value = sum();
        // Text left over means that the grammar stopped early, as in "2 3". The second test
        // catches results such as 1/0.
        if (!rest_.empty() || !std::isfinite(value)) throw Error("cannot work out {{{}}}", whole_);
        return value;
    }

private:
    void skipSpaces() {
        while (rest_.starts_with(' ')) rest_.remove_prefix(1);
    }
    bool accept(char c) {
        skipSpaces();
        if (!rest_.starts_with(c)) return false;
        rest_.remove_prefix(1);
        return true;
    }
    double sumEndingWith(char c) {
        const double value = sum();
        if (!accept(c)) throw Error("'{}' is missing in {{{}}}", c, whole_);
        return value;
    }
    double sum() {
        // Looping rather than recursing groups from the left: 10-4-3 is 3, not 9.
        for (double value = product();;) {
            if (accept('+')) {
                value += product();
            } else if (accept('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }
    double product() {
        for (double value = factor();;) {
            if (accept('*')) {
                value *= factor();
            } else if (accept('/')) {
                value /= factor();
            } else if (accept('%')) {
                // fmod keeps the sign of the left side: -7 % 3 is -1.
                value = std::fmod(value, factor());
            } else {
                return value;
            }
        }
    }
    double factor() {
        if (accept('-')) return -factor();
        if (accept('(')) return sumEndingWith(')');
        // takeToken() skips no blanks itself; the failed accept() calls above have already done
        // so.
        const std::string_view token = takeToken();
        // A bracket after the word makes it a function, even if a variable has the same name.
        if (accept('(')) return call(token);
        if (token.empty() || !std::isalpha(static_cast<unsigned char>(token.front()))) return parseNumber(token);
        const auto variable = variables_.find(token);
        if (variable == variables_.end()) throw Error("unknown variable '{}'", token);
        // A variable's text is read as a plain number here, not as another expression.
        return parseNumber(variable->second);
    }
    std::string_view takeToken() {
        std::size_t length = 0;
        const auto belongs = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; };
        while (length < rest_.size() && belongs(rest_[length])) ++length;
        const std::string_view token = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return token;
    }
    double call(std::string_view function) {
        constexpr double kRadiansPerDegree = std::numbers::pi / 180;
        if (function == "sin") return std::sin(sumEndingWith(')') * kRadiansPerDegree);
        if (function == "cos") return std::cos(sumEndingWith(')') * kRadiansPerDegree);
        if (function == "floor") return std::floor(sumEndingWith(')'));
        if (function != "rand") throw Error("unknown function '{}'", function);
        // Two statements, because the arguments must be read in the order in which they are
        // written. Each rand takes one number from the shared generator, so adding or moving one
        // changes the values that follow.
        const double low = sumEndingWith(',');
        const double high = sumEndingWith(')');
        return std::lerp(low, high, static_cast<double>(random_()) / std::minstd_rand::max());
    }

    std::string_view whole_, rest_;
    const Variables& variables_;
    std::minstd_rand& random_;
};

std::string valueOf(std::string_view field, const Variables& variables, std::minstd_rand& random) {
    // An exact name gives its text untouched, so a variable used this way need not be a number.
    if (const auto variable = variables.find(field); variable != variables.end()) return variable->second;
    const std::size_t colon = field.find(':');
    const double value = Calculator(field.substr(0, colon), variables, random).result();
    if (colon == std::string_view::npos) {
        constexpr double kPrecision = 1e4;
        // Four decimals hide floating-point noise: 0.1+0.2 prints 0.3, and 1/3 prints 0.3333.
        return fmt::format("{}", std::round(value * kPrecision) / kPrecision + 0.0); // Adding 0 turns -0 into 0.
    }
    const std::string_view format = field.substr(colon + 1);
    // {255:x} gives ff, while {7:3} is padded with zeros to 007.
    if (format == "x") return fmt::format("{:x}", std::llround(value));
    return fmt::format("{:0{}}", std::llround(value), static_cast<int>(parseNumber(format)));
}

} // namespace

std::string substitute(std::string_view text, const Variables& variables, std::minstd_rand& random) {
    std::string result;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw Error("a brace is not closed");
        result += text.substr(0, open);
        // Inserted text is not scanned again, so braces within a value stay as they are.
        result += valueOf(text.substr(open + 1, close - open - 1), variables, random);
        text.remove_prefix(close + 1);
    }
    return result += text;
}

} // namespace grelo::bake
