#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Gives an enumeration its names. Write it right after the enumeration, in the same namespace (for one nested in a
/// class: after the class):
///     enum class CropRankEnum { Seed, B, A, S };
///     GRELO_ENUM_NAMES(CropRankEnum, Seed, B, A, S)
#define GRELO_ENUM_NAMES(Enum, ...)                                         \
    inline const ::grelo::EnumNames& enumNames(Enum) {                      \
        using enum Enum;                                                    \
        static const ::grelo::EnumNames names(#__VA_ARGS__, {__VA_ARGS__}); \
        return names;                                                       \
    }

namespace grelo {

/// The names of an enumeration's members.
class EnumNames {
public:
    template <class Enum>
    EnumNames(std::string_view commaSeparatedNames, std::initializer_list<Enum> members) {
        for (Enum member : members) values_.push_back(static_cast<int>(member));
        setNames(commaSeparatedNames);
    }

    /// A number that names no member is written in decimal.
    std::string nameOf(int value) const;
    /// Reads what nameOf writes.
    std::optional<int> valueOf(std::string_view name) const;

private:
    void setNames(std::string_view commaSeparatedNames);

    std::vector<int> values_;
    std::vector<std::string> names_;
};

template <class Enum>
std::string enumName(Enum member) {
    return enumNames(member).nameOf(static_cast<int>(member));
}

} // namespace grelo
