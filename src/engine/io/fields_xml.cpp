/*
 * Reads and writes XML with pugixml by following the type tables. Reading parses the document,
 * checks the root and descends with readElement; writing builds a tree with writeElement and saves
 * it to a string. For records, both go through describe, which calls the visit of XmlReader or
 * XmlWriter for each field, and that calls back into the element functions. A scalar is its
 * element's text, a record's children are named by field, and a list's children by the type of the
 * items.
 */
#include <cstring>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/base/fault.h"
#include "engine/io/fields.h"
#include "engine/io/parse.h"

namespace grelo {
namespace {

using Kind = FieldType::Kind;

void readElement(pugi::xml_node element, void* value, const FieldType& type);
void writeElement(pugi::xml_node parent, const char* name, void* value, const FieldType& type);

// Gives "ArrayOfInt" for a list of int and "ArrayOfArrayOfString" for a list of lists of strings;
// an optional takes the name of what it holds.
std::string elementName(const FieldType& type) {
    if (type.kind == Kind::Optional) return elementName(type.element());
    if (type.kind == Kind::List) {
        std::string item = elementName(type.element());
        item[0] = static_cast<char>(std::toupper(item[0]));
        return "ArrayOf" + item;
    }
    if (!type.xmlName) throw Fault("a record kept in XML needs an xmlName");
    return type.xmlName;
}

/// Fills a record's fields from the children of an element.
class XmlReader final : public Fields {
public:
    // For a record without children the expected node is null. Its name is then an empty string,
    // not a null pointer, so the comparison in visit still works.
    explicit XmlReader(pugi::xml_node record) : record_(record), expected_(record.first_child()) {}

private:
    Outcome visit(FieldName name, void* member, const FieldType& type) override {
        if (!name.xml) return Outcome::Done;
        // Any order is accepted, but our own files are in field order, which needs no search.
        const pugi::xml_node element =
            std::strcmp(expected_.name(), name.xml) == 0 ? expected_ : record_.child(name.xml);
        // Reported as done, not as a missing key, so in XML neither required nor a fallback has an
        // effect.
        if (!element) return Outcome::Done;
        // Moves on from wherever the element was found. With children x, a, b and fields a, b, the
        // unknown x costs one search for a, and b is then the expected node.
        expected_ = element.next_sibling();
        try {
            readElement(element, member, type);
        } catch (const Fault& fault) {
            throw Fault(fmt::format("{}: {}", name.xml, fault.what()));
        }
        return Outcome::Done;
    }

    pugi::xml_node record_;
    pugi::xml_node expected_;
};

/// Adds a child to an element for each field of a record.
class XmlWriter final : public Fields {
public:
    explicit XmlWriter(pugi::xml_node record) : record_(record) {}

private:
    Outcome visit(FieldName name, void* member, const FieldType& type) override {
        if (name.xml) writeElement(record_, name.xml, member, type);
        // A missing key would make Fields assign the fallback to the record that is being written.
        return Outcome::Done;
    }

    pugi::xml_node record_;
};

// With names, valueOf also takes decimal numbers, so a value that nameOf wrote as "7" for want of
// a name reads back as 7.
int readEnum(std::string_view text, const FieldType& type) {
    const std::optional<int> number = type.names ? type.names().valueOf(text) : parseInt(text);
    if (!number) throw Fault(fmt::format("\"{}\" names no member of the enumeration", text));
    return *number;
}

void readElement(pugi::xml_node element, void* value, const FieldType& type) {
    // An element without text gives an empty string, never null, which matches writeElement
    // leaving empty texts out.
    const char* text = element.child_value();
    switch (type.kind) {
    case Kind::Bool: *static_cast<bool*>(value) = toBool(text); break;
    case Kind::Int: *static_cast<int*>(value) = toInt(text); break;
    case Kind::Int64: *static_cast<std::int64_t*>(value) = toInt64(text); break;
    case Kind::Float: *static_cast<float*>(value) = toFloat(text); break;
    case Kind::Text: *static_cast<std::string*>(value) = text; break;
    case Kind::Enum: type.setNumber(value, readEnum(text, type)); break;
    // Always starts from a new default value, whereas reading JSON fills an existing one.
    case Kind::Optional: readElement(element, type.add(value), type.element()); break;
    case Kind::Record: {
        XmlReader reader(element);
        type.describe(value, reader);
        break;
    }
    case Kind::List: {
        const std::string itemName = elementName(type.element());
        type.clear(value);
        // Children with another name are skipped.
        for (pugi::xml_node item : element.children(itemName.c_str())) {
            readElement(item, type.add(value), type.element());
        }
        break;
    }
    }
}

std::string scalarText(const void* value, const FieldType& type) {
    switch (type.kind) {
    case Kind::Bool: return *static_cast<const bool*>(value) ? "true" : "false";
    case Kind::Int: return fmt::to_string(*static_cast<const int*>(value));
    case Kind::Int64: return fmt::to_string(*static_cast<const std::int64_t*>(value));
    case Kind::Float: return fmt::to_string(*static_cast<const float*>(value));
    case Kind::Enum:
        return type.names ? type.names().nameOf(type.getNumber(value)) : fmt::to_string(type.getNumber(value));
    // Meant for Text alone. The cast would be wrong for records, lists and optionals, which
    // writeElement handles before it comes here.
    default: return *static_cast<const std::string*>(value);
    }
}

void writeElement(pugi::xml_node parent, const char* name, void* value, const FieldType& type) {
    if (type.kind == Kind::Optional) {
        // An optional adds no level of its own: its value is written straight under the given
        // name.
        if (type.size(value)) writeElement(parent, name, type.at(value, 0), type.element());
        return;
    }
    // An empty list still gets its element, so that reading it back clears the list; with no
    // element, the reader would keep the old contents.
    pugi::xml_node element = parent.append_child(name);
    if (type.kind == Kind::Record) {
        XmlWriter writer(element);
        type.describe(value, writer);
    } else if (type.kind == Kind::List) {
        const std::string itemName = elementName(type.element());
        for (std::size_t i = 0; i < type.size(value); ++i) {
            writeElement(element, itemName.c_str(), type.at(value, i), type.element());
        }
    } else if (const std::string text = scalarText(value, type); !text.empty()) {
        element.text().set(text.c_str());
    }
}

// Collects the output, which pugixml may deliver in several pieces.
struct StringSink final : pugi::xml_writer {
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }

    std::string text;
};

} // namespace

// The value is touched only after the parse and the root check have passed, but a fault further
// down can leave it partly filled. White space is kept only where it is the sole content of an
// element, so indentation between child elements does not become text.
void detail::readXml(std::string_view document, void* value, const FieldType& type) {
    // Texts must come back as they were written: blank ones and carriage returns too.
    // Embedding them in their elements halves the number of nodes.
    constexpr unsigned options =
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
    pugi::xml_document tree;
    const pugi::xml_parse_result result = tree.load_buffer(document.data(), document.size(), options);
    if (!result) throw Fault(fmt::format("malformed XML at byte {}: {}", result.offset, result.description()));
    const std::string rootName = elementName(type);
    if (tree.document_element().name() != rootName) throw Fault(fmt::format("the XML root is not <{}>", rootName));
    readElement(tree.document_element(), value, type);
}

std::string detail::writeXml(const void* value, const FieldType& type) {
    pugi::xml_document tree;
    // The declaration must come before the root, and its encoding must agree with the one passed
    // to save.
    pugi::xml_node declaration = tree.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    // One describe() serves reading and writing, so it is not const; writing changes nothing.
    writeElement(tree, elementName(type).c_str(), const_cast<void*>(value), type);
    // The root exists only once writeElement has made it, so its attributes are added afterwards.
    pugi::xml_node root = tree.document_element();
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";

    StringSink sink;
    tree.save(sink, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    // The text is a member of a local object, which a plain return would copy.
    return std::move(sink.text);
}

} // namespace grelo
