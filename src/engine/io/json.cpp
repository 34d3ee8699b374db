/*
 * Parses JSON into a tree of JsonNode and reads it through Json, a handle that shares ownership of
 * the whole tree. Parsing runs on nlohmann's SAX events: TreeBuilder turns values into nodes, and
 * a false return from it stops the parse. Scalars are kept as text, so the typed getters go
 * through scalar() and the converters of parse.h, while dump() walks the tree into a JsonWriter.
 * Once tryParse has handed the tree over, it is only read.
 */
#include "engine/io/json.h"

#include <ranges>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/fault.h"
#include "engine/io/json_writer.h"
#include "engine/io/parse.h"

namespace grelo {

struct JsonNode {
    enum class Kind { Null, Truth, Number, Text, Array, Object };

    Kind kind = Kind::Null;
    // Empty for list elements and for the root.
    std::string key;
    // A scalar's text: the digits of a number, "True" or "False" for a truth value. Empty for
    // null, lists and objects.
    std::string text;
    std::vector<JsonNode> children;

    bool isContainer() const { return kind == Kind::Array || kind == Kind::Object; }
};

namespace {

using Kind = JsonNode::Kind;

// The 65th nested container fails the parse, which bounds the recursion of write().
constexpr std::size_t maxDepth = 64;

/// Receives the parser's events and grows the tree.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TreeBuilder(JsonNode& root) : root_(root) {}

    bool null() override { return add(Kind::Null, {}); }
    bool boolean(bool value) override { return add(Kind::Truth, value ? "True" : "False"); }
    bool number_integer(number_integer_t value) override { return add(Kind::Number, fmt::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Kind::Number, fmt::to_string(value)); }
    bool number_float(number_float_t value, const string_t&) override {
        return add(Kind::Number, fmt::to_string(value));
    }
    bool string(string_t& value) override { return add(Kind::Text, value); }
    bool binary(binary_t&) override { return false; }
    bool key(string_t& value) override {
        key_ = value;
        return true;
    }
    bool start_object(std::size_t) override { return add(Kind::Object, {}); }
    bool start_array(std::size_t) override { return add(Kind::Array, {}); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    bool add(Kind kind, std::string text) {
        // Growing children may move the new node's siblings, but those are closed by now. Only the
        // innermost open container gains children, so the pointers in open_ stay valid.
        JsonNode& node = open_.empty() ? root_ : open_.back()->children.emplace_back();
        node.kind = kind;
        // Taking the key also clears it, so in {"a":[1]} the list gets "a" and the 1 gets none.
        node.key = std::exchange(key_, {});
        node.text = std::move(text);
        if (node.isContainer()) open_.push_back(&node);
        return open_.size() <= maxDepth;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    JsonNode& root_;
    std::vector<JsonNode*> open_;
    std::string key_;
};

void write(const JsonNode& node, JsonWriter& out) {
    switch (node.kind) {
    case Kind::Null: out.raw("null"); break;
    case Kind::Truth: out.value(node.text == "True"); break;
    case Kind::Number: out.raw(node.text); break;
    case Kind::Text: out.value(node.text); break;
    case Kind::Array:
        out.beginArray();
        for (const JsonNode& child : node.children) write(child, out);
        out.endArray();
        break;
    case Kind::Object:
        out.beginObject();
        for (const JsonNode& child : node.children) write(child, out.key(child.key));
        out.endObject();
        break;
    }
}

} // namespace

Json Json::parse(std::string_view text) {
    std::optional<Json> value = tryParse(text);
    // The text stays out of the message: a reply may hold secrets.
    if (!value) throw Fault(fmt::format("malformed JSON ({} bytes)", text.size()));
    return *value;
}

std::optional<Json> Json::tryParse(std::string_view text) {
    auto root = std::make_shared<JsonNode>();
    TreeBuilder builder(*root);
    // Empty text fails, and so does text left over after the value. The text "null" succeeds, yet
    // yields a Json that tests false.
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return Json(std::move(root));
}

Json::operator bool() const {
    return node_ && node_->kind != Kind::Null;
}
bool Json::isObject() const {
    return node_ && node_->kind == Kind::Object;
}
bool Json::isArray() const {
    return node_ && node_->kind == Kind::Array;
}

Json Json::operator[](std::string_view key) const {
    // empty() goes through size(), which throws for a text or a number, so the check below meets
    // only lists with elements.
    if (empty()) return {};
    if (!isObject()) throw Fault(fmt::format("JSON value \"{}\" is not an object", this->key()));
    // Searched from the end so that the last duplicate wins: {"a":1,"a":2} gives 2, though size(),
    // iteration and dump() keep both.
    for (const JsonNode& member : std::views::reverse(node_->children)) {
        if (member.key == key) return child(member);
    }
    return {};
}

Json Json::at(std::size_t index) const {
    if (index >= size()) throw Fault(fmt::format("JSON value \"{}\" has no element {}", key(), index));
    return child(node_->children[index]);
}

const std::string& Json::key() const {
    // Static, because a reference must be returned even when there is no node.
    static const std::string none;
    return node_ ? node_->key : none;
}

std::size_t Json::size() const {
    if (!*this) return 0;
    if (!node_->isContainer()) throw Fault(fmt::format("JSON value \"{}\" is neither a list nor an object", key()));
    return node_->children.size();
}

Json::Iterator Json::begin() const {
    return {*this, 0};
}
Json::Iterator Json::end() const {
    return {*this, size()};
}

std::string Json::asText() const {
    return node_ && node_->isContainer() ? dump() : scalar();
}
int Json::asInt() const {
    return toInt(scalar());
}
std::int64_t Json::asInt64() const {
    return toInt64(scalar());
}
float Json::asFloat() const {
    return toFloat(scalar());
}
bool Json::asBool() const {
    return toBool(scalar());
}

std::string Json::dump() const {
    if (!node_) return "null";
    JsonWriter out;
    write(*node_, out);
    return out.text();
}

Json Json::child(const JsonNode& node) const {
    // Points at the child but shares the root's reference count, so no node is copied and a child
    // keeps the whole document alive.
    return Json({node_, &node});
}

const std::string& Json::scalar() const {
    if (!*this) throw Fault("a required JSON value is absent");
    if (node_->isContainer()) throw Fault(fmt::format("JSON value \"{}\" is a list or an object", key()));
    return node_->text;
}

} // namespace grelo
