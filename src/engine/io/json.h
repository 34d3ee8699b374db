#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace grelo {

struct JsonNode;

/// A read-only JSON value. Copies are cheap and keep their document alive.
///
/// Null and missing are the same thing, "absent", and every key of an absent value is absent too. Values convert
/// through their text form, so 5 and "5" both read as a number or as a text; true and false read as "True" and
/// "False". A conversion that does not read throws Fault, and so does an absent value unless a fallback is given.
class Json {
public:
    class Iterator;

    Json() = default;
    /// Throws Fault for malformed or absurdly deep text.
    static Json parse(std::string_view text);
    static std::optional<Json> tryParse(std::string_view text);

    /// True when the value is present.
    explicit operator bool() const;
    bool isObject() const;
    bool isArray() const;

    /// Throws Fault when this is a text, a number or a list with elements. An empty list stands for an empty object.
    Json operator[](std::string_view key) const;
    /// An element of a list; throws Fault when out of range.
    Json at(std::size_t index) const;
    /// The key under which this value stands in its object.
    const std::string& key() const;

    /// Lists and objects are walked alike, in arrival order. An absent value is empty; a text or number throws Fault.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    Iterator begin() const;
    Iterator end() const;

    /// The text form of a list or an object is its compact JSON.
    std::string asText() const;
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    bool asBool() const;
    template <class Enum>
    Enum asEnum() const {
        return static_cast<Enum>(asInt());
    }

    std::string asText(std::string_view fallback) const { return *this ? asText() : std::string(fallback); }
    int asInt(int fallback) const { return *this ? asInt() : fallback; }
    std::int64_t asInt64(std::int64_t fallback) const { return *this ? asInt64() : fallback; }
    float asFloat(float fallback) const { return *this ? asFloat() : fallback; }
    bool asBool(bool fallback) const { return *this ? asBool() : fallback; }
    template <class Enum>
    Enum asEnum(Enum fallback) const {
        return *this ? asEnum<Enum>() : fallback;
    }

    /// The value as compact JSON.
    std::string dump() const;

private:
    explicit Json(std::shared_ptr<const JsonNode> node) : node_(std::move(node)) {}
    Json child(const JsonNode& node) const;
    const std::string& scalar() const;

    std::shared_ptr<const JsonNode> node_;
};

/// Walks a list or an object for a range-based loop.
class Json::Iterator {
public:
    Iterator(const Json& owner, std::size_t index) : owner_(&owner), index_(index) {}
    Json operator*() const { return owner_->at(index_); }
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const Iterator&) const = default;

private:
    const Json* owner_;
    std::size_t index_;
};

} // namespace grelo
