#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/enum_names.h"
#include "engine/io/field_type.h"
#include "engine/io/json.h"

namespace grelo {

/// A field's key in JSON and its element in XML; null where it has none.
struct FieldName {
    constexpr FieldName(const char* both) : json(both), xml(both) {}
    constexpr FieldName(const char* jsonKey, const char* xmlElement) : json(jsonKey), xml(xmlElement) {}

    const char* json;
    const char* xml;
};

/// A record lists its fields once; JSON reading, XML reading and XML writing all follow that list.
///
///     struct Crop {
///         static constexpr const char* xmlName = "Crop";  // only for records kept in XML
///         int id = -1;
///         int growthMax = 0;
///         std::vector<int> seasons;
///
///         void describe(Fields& f) { f.required("id", id)({"growth_max", "growthMax"}, growthMax)("seasons", seasons);
///         } void afterRead(const Json& source);             // optional; runs after reading JSON, not XML
///     };
///
/// A field is a bool, int, int64_t, float, string, enumeration, record, or a vector, optional or shared_ptr of these.
/// An absent field keeps its value. A present list is replaced whole, from a JSON list or the values of a keyed
/// object. Enumerations are numbers in JSON and, given GRELO_ENUM_NAMES, names in XML. An empty optional or pointer
/// is left out of XML.
class Fields {
public:
    template <class T>
    Fields& operator()(FieldName name, T& member) {
        visit(name, &member, fieldType<T>());
        return *this;
    }

    /// A field that is reset to `fallback` when JSON lacks its key.
    template <class T, class Fallback>
    Fields& operator()(FieldName name, T& member, Fallback&& fallback) {
        if (visit(name, &member, fieldType<T>()) == Outcome::MissingKey) member = std::forward<Fallback>(fallback);
        return *this;
    }

    /// A field whose key JSON must hold.
    template <class T>
    Fields& required(FieldName name, T& member) {
        if (visit(name, &member, fieldType<T>()) == Outcome::MissingKey) missingKey(name);
        return *this;
    }

    template <class T>
    Fields& jsonOnly(const char* key, T& member) {
        return (*this)({key, nullptr}, member);
    }

    template <class T>
    Fields& xmlOnly(const char* element, T& member) {
        return (*this)({nullptr, element}, member);
    }

    /// A flag that JSON gives as a number: true when greater than 0.
    Fields& positive(FieldName name, bool& member);

    /// The object being read, for a field that needs more than copying; absent while reading or writing XML.
    virtual Json source() const { return {}; }

protected:
    enum class Outcome { Done, MissingKey };

    ~Fields() = default;
    virtual Outcome visit(FieldName name, void* member, const FieldType& type) = 0;

private:
    [[noreturn]] static void missingKey(FieldName name);
};

namespace detail {
void readJson(const Json& source, void* value, const FieldType& type);
void readXml(std::string_view document, void* value, const FieldType& type);
std::string writeXml(const void* value, const FieldType& type);
} // namespace detail

// Every reader throws Fault, naming the field, for a value that does not read.

/// Reads over `value`: what the source lacks is kept, unless its field has a fallback. An absent source is a record
/// without keys, or an empty list.
template <class T>
void readJson(const Json& source, T& value) {
    detail::readJson(source, &value, fieldType<T>());
}

/// Reads a new value: what the source lacks has its default.
template <class T>
T fromJson(const Json& source) {
    T value{};
    readJson(source, value);
    return value;
}

/// Appends a record for each element; those before an unreadable one stay.
template <class T>
void appendJson(const Json& source, std::vector<T>& list) {
    for (const Json& element : source) list.push_back(fromJson<T>(element));
}

/// Reads a document whose root is the record's `xmlName`, "ArrayOf" and that name for a list, or "string".
template <class T>
T fromXml(std::string_view document) {
    T value{};
    detail::readXml(document, &value, fieldType<T>());
    return value;
}

/// An indented UTF-8 document with a byte-order mark.
template <class T>
std::string toXml(const T& value) {
    return detail::writeXml(&value, fieldType<T>());
}

} // namespace grelo
