/*
 * Describes C++ types at run time by tables of function pointers, so that the reading and writing
 * code can work through void pointers. The function fieldType picks a makeType overload by the
 * type of a null pointer and keeps the result as a constant table. Tables of lists and optionals
 * lead on to the table of their element, which is how nested types are walked. A value passed to a
 * table's functions must be of the very type the table was made for, since they cast without a
 * check.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace grelo {

class EnumNames;
class Fields;
class Json;

/// What the JSON and XML code needs to know of a C++ type, so that this code is compiled once and not for each record.
struct FieldType {
    enum class Kind { Bool, Int, Int64, Float, Text, Enum, Record, List, Optional };

    // Decides which pointers below are set; the others stay null. Even for the right kind, names
    // and afterRead may be null and must be tested first.
    Kind kind;
    /// The element that holds such a value in an XML list or file.
    const char* xmlName = nullptr;

    // Enum
    const EnumNames& (*names)() = nullptr;
    int (*getNumber)(const void* value) = nullptr;
    void (*setNumber)(void* value, int number) = nullptr;

    // Record
    void (*describe)(void* record, Fields& fields) = nullptr;
    void (*afterRead)(void* record, const Json& source) = nullptr;

    // List, and Optional as a list of at most one
    const FieldType& (*element)() = nullptr;
    std::size_t (*size)(const void* holder) = nullptr;
    void* (*at)(void* holder, std::size_t index) = nullptr;
    // Returns the address of a new default element. In a list, the next call may move the
    // elements, so fill each one before adding another.
    void* (*add)(void* holder) = nullptr;
    // Set for lists only.
    void (*clear)(void* holder) = nullptr;
};

template <class T>
const FieldType& fieldType();

namespace detail {

constexpr FieldType makeType(bool*) {
    return {.kind = FieldType::Kind::Bool, .xmlName = "boolean"};
}
constexpr FieldType makeType(int*) {
    return {.kind = FieldType::Kind::Int, .xmlName = "int"};
}
constexpr FieldType makeType(std::int64_t*) {
    return {.kind = FieldType::Kind::Int64, .xmlName = "long"};
}
constexpr FieldType makeType(float*) {
    return {.kind = FieldType::Kind::Float, .xmlName = "float"};
}
constexpr FieldType makeType(std::string*) {
    return {.kind = FieldType::Kind::Text, .xmlName = "string"};
}

template <class Enum>
requires std::is_enum_v<Enum>
constexpr FieldType makeType(Enum*) {
    // A list of enumerations therefore has "int" items in XML, even when their text is a name.
    FieldType type{.kind = FieldType::Kind::Enum, .xmlName = "int"};
    // Without names the pointer stays null, and XML holds the plain number.
    if constexpr (requires { enumNames(Enum{}); }) {
        type.names = []() -> const EnumNames& { return enumNames(Enum{}); };
    }
    type.getNumber = [](const void* value) { return static_cast<int>(*static_cast<const Enum*>(value)); };
    type.setNumber = [](void* value, int number) { *static_cast<Enum*>(value) = static_cast<Enum>(number); };
    return type;
}

template <class Record>
requires requires(Record& record, Fields& fields) {
    record.describe(fields);
}
constexpr FieldType makeType(Record*) {
    FieldType type{.kind = FieldType::Kind::Record};
    if constexpr (requires { Record::xmlName; }) type.xmlName = Record::xmlName;
    type.describe = [](void* record, Fields& fields) { static_cast<Record*>(record)->describe(fields); };
    if constexpr (requires(Record & record, const Json& source) { record.afterRead(source); }) {
        type.afterRead = [](void* record, const Json& source) { static_cast<Record*>(record)->afterRead(source); };
    }
    return type;
}

template <class T>
constexpr FieldType makeType(std::vector<T>*) {
    using List = std::vector<T>;
    // Holds the address of the element's function, not its table, so a record can contain a list
    // of its own type without endless recursion.
    FieldType type{.kind = FieldType::Kind::List, .element = &fieldType<T>};
    type.size = [](const void* list) { return static_cast<const List*>(list)->size(); };
    type.at = [](void* list, std::size_t index) -> void* { return &(*static_cast<List*>(list))[index]; };
    type.add = [](void* list) -> void* { return &static_cast<List*>(list)->emplace_back(); };
    type.clear = [](void* list) { static_cast<List*>(list)->clear(); };
    return type;
}

// Serves optional and shared_ptr alike, since both test as a bool and dereference the same way;
// only making a new value differs.
template <class Holder, class T>
constexpr FieldType makeOptionalType(void* (*add)(void*)) {
    FieldType type{.kind = FieldType::Kind::Optional, .element = &fieldType<T>, .add = add};
    type.size = [](const void* holder) -> std::size_t { return *static_cast<const Holder*>(holder) ? 1 : 0; };
    // The holder must not be empty: the first star reaches the holder, the second the value in it.
    type.at = [](void* holder, std::size_t) -> void* { return &**static_cast<Holder*>(holder); };
    return type;
}

template <class T>
constexpr FieldType makeType(std::optional<T>*) {
    return makeOptionalType<std::optional<T>, T>(
        [](void* holder) -> void* { return &static_cast<std::optional<T>*>(holder)->emplace(); });
}

template <class T>
constexpr FieldType makeType(std::shared_ptr<T>*) {
    return makeOptionalType<std::shared_ptr<T>, T>([](void* holder) -> void* {
        // Makes a new object instead of resetting the old one, so other owners of the old one keep
        // it unchanged.
        return (*static_cast<std::shared_ptr<T>*>(holder) = std::make_shared<T>()).get();
    });
}

} // namespace detail

template <class T>
const FieldType& fieldType() {
    static constexpr FieldType type = detail::makeType(static_cast<T*>(nullptr));
    return type;
}

} // namespace grelo
