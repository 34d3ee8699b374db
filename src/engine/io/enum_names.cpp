/*
 * Translates between enumeration numbers and names by searching two parallel lists, where one
 * index holds a member's value and its name.
 */
#include "engine/io/enum_names.h"

#include "engine/io/parse.h"
#include "engine/io/strings.h"

namespace grelo {

std::string EnumNames::nameOf(int value) const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] == value) return names_[i];
    }
    return std::to_string(value);
}

std::optional<int> EnumNames::valueOf(std::string_view name) const {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (names_[i] == name) return values_[i];
    }
    return parseInt(name);
}

// The macro's text keeps the blank after each comma, so "Seed, B" needs trimming to give "B".
void EnumNames::setNames(std::string_view commaSeparatedNames) {
    for (const std::string& name : split(commaSeparatedNames, ',')) names_.emplace_back(trim(name));
}

} // namespace grelo
