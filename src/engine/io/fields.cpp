/*
 * Reads JSON into C++ values by following their type tables. The function detail::readJson
 * switches on the kind and calls itself for elements; for a record, describe calls back into
 * JsonReader::visit for each field, which looks up the key and calls readJson again.
 */
#include "engine/io/fields.h"

#include <fmt/format.h>

#include "engine/base/fault.h"

namespace grelo {
namespace {

/// Fills a record's fields from the members of a JSON object.
class JsonReader final : public Fields {
public:
    explicit JsonReader(const Json& object) : object_(object) {}

    Json source() const override { return object_; }

private:
    Outcome visit(FieldName name, void* member, const FieldType& type) override {
        // A field without a JSON key counts as done, so its fallback is not applied.
        if (!name.json) return Outcome::Done;
        const Json value = object_[name.json];
        if (!value) return Outcome::MissingKey;
        try {
            detail::readJson(value, member, type);
        } catch (const Fault& fault) {
            // Each level puts its key in front, so a bad "id" inside "crop" reads "crop: id: ...".
            throw Fault(fmt::format("{}: {}", name.json, fault.what()));
        }
        return Outcome::Done;
    }

    const Json& object_;
};

void readRecord(const Json& source, void* record, const FieldType& type) {
    JsonReader reader(source);
    type.describe(record, reader);
    if (type.afterRead) type.afterRead(record, source);
}

void readList(const Json& source, void* list, const FieldType& type) {
    type.clear(list);
    for (const Json& element : source) detail::readJson(element, type.add(list), type.element());
}

} // namespace

// Starting from the present flag keeps it when the key is absent: true becomes 1 and then true
// again. A 3 gives true, 0 and -1 give false. With either format, one of the two calls does
// nothing.
Fields& Fields::positive(FieldName name, bool& member) {
    int number = member ? 1 : 0;
    jsonOnly(name.json, number);
    member = number > 0;
    return xmlOnly(name.xml, member);
}

void Fields::missingKey(FieldName name) {
    throw Fault(fmt::format("{}: the key is missing", name.json));
}

void detail::readJson(const Json& source, void* value, const FieldType& type) {
    using enum FieldType::Kind;
    switch (type.kind) {
    case Bool: *static_cast<bool*>(value) = source.asBool(); break;
    case Int: *static_cast<int*>(value) = source.asInt(); break;
    case Int64: *static_cast<std::int64_t*>(value) = source.asInt64(); break;
    case Float: *static_cast<float*>(value) = source.asFloat(); break;
    case Text: *static_cast<std::string*>(value) = source.asText(); break;
    case Enum: type.setNumber(value, source.asInt()); break;
    case Record: readRecord(source, value, type); break;
    case List: readList(source, value, type); break;
    // A value already there is read over in place, so fields that the source lacks survive.
    case Optional: readJson(source, type.size(value) ? type.at(value, 0) : type.add(value), type.element()); break;
    }
}

} // namespace grelo
