/*
 * Turns the items a user wears into the body's colour and a picture name for each part of the
 * figure. `lookOf` first drops the body parts under clothing, and derives the colour, the body's
 * picture and the rows of `kParts` only from what is left. Nothing is kept between calls.
 */
#include "game/avatar/rules/wear_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace grelo::wear {
namespace {

// The first five follow the numbers of `Item::type` and the occupancy bits: Hair is 4, and `1 <<
// 4` is OCC_HAIR.
enum Category { Face, Eye, Nose, Mouth, Hair, Top, Bottom, Socks, Shoes, HairOrn, NeckOrn, Right, Left, FaceOrn, Wing };

constexpr int kFaceLayer = 0;
constexpr int kBodyLayer = 5;

struct Part {
    std::string_view name;
    int layer;
    /// Whose pattern it shows.
    Category category;
    /// 0 is an item's main picture; it has the others up to its `exLayer`.
    int index = 0;
};

constexpr Part kParts[] = {
    {"face", kFaceLayer, Face}, {"eyes", 1, Eye},         {"nose", 2, Nose},
    {"mouth", 3, Mouth},        {"hair_f", 4, Hair},      {"hair_b", 4, Hair, 1},
    {"tops", 10, Top},          {"tops_b", 10, Top, 1},   {"tops_f", 10, Top, 2},
    {"bottoms", 15, Bottom},    {"socks", 20, Socks},     {"shoes", 25, Shoes},
    {"shoes_f", 25, Shoes, 1},  {"hair_ac", 30, HairOrn}, {"hair_ac_b", 30, HairOrn, 1},
    {"necklace", 35, NeckOrn},  {"face_ac", 50, FaceOrn}, {"face_ac_b", 50, FaceOrn, 1},
    {"right", 40, Right},       {"left", 45, Left},       {"left_b", 60, Left},
    {"wing", 55, Wing},         {"wing_f", 55, Wing, 1},
};

bool isBodyPart(const Item& item) {
    return item.type >= Face && item.type <= Hair;
}

/// Hair of a negative colour is a whole head, such as a mascot's: of the face only the neck shows.
bool isWholeHead(const Item& item) {
    return item.category == Hair && item.color < 0;
}

// Indices 0 and 1 take two numbers a pattern, and index 2 a hexadecimal one: item 123 in pattern 1
// gives avatar_00000123_2, avatar_00000123_3 and avatar_00000123_b.
std::string pictureName(int id, int index, int pattern, bool neck = false) {
    const std::string suffix = index == 2 ? fmt::format("{:x}", pattern + 10) : std::to_string(pattern * 2 + index);
    return fmt::format("avatar_{}{:08}_{}", neck ? "neck_" : "", id, suffix);
}

std::string partPicture(const Part& part, std::span<const Item> shown, const Patterns& patterns, bool wholeHead) {
    if (wholeHead && part.category >= Eye && part.category <= Mouth) return {};
    for (const Item& item : shown) {
        // The layer alone matches an item to a part; the part's category only picks the pattern.
        if (item.layer != part.layer || item.exLayer < part.index) continue;
        return pictureName(item.id, part.index, patterns[part.category], wholeHead && part.layer == kFaceLayer);
    }
    return {};
}

/// The skin of the face, unless an item of a negative colour overrides it. Among several the highest id wins.
int bodyColorOf(std::vector<Item> shown, int color) {
    std::ranges::sort(shown, {}, &Item::id);
    bool fixed = false;
    for (const Item& item : shown) {
        // Ids ascend, so a later override replaces an earlier one, while a face no longer counts
        // after the first: a face of colour 3 and clothing of colour -2 give -2 in either order.
        if (item.color < 0 && !isWholeHead(item)) {
            color = item.color;
            fixed = true;
        } else if (item.category == Face && !fixed) {
            color = item.color;
        }
    }
    return color;
}

std::string bodyPicture(std::span<const Item> shown, int color) {
    const auto suit = std::ranges::find(shown, kBodyLayer, &Item::layer);
    if (suit != shown.end()) return pictureName(suit->id, 0, 0);
    // The width counts the minus sign: 1 gives 01, and -1 gives -01.
    return fmt::format("avatar_body_{:0{}}", color, color < 0 ? 3 : 2);
}

} // namespace

bool displaces(const Item& item, const Item& worn) {
    // Clothing all has type -1, so its regions decide: a dress of 96 takes off a skirt of 64, but
    // not shoes of 256.
    return item.type == worn.type && (isBodyPart(item) || (item.occupy & worn.occupy) != 0);
}

std::vector<Item> withoutHiddenParts(std::span<const Item> worn) {
    int covered = 0;
    for (const Item& item : worn) {
        // Body parts are left out, or a face that occupies OCC_FACE would hide itself.
        if (!isBodyPart(item)) covered |= item.occupy;
    }
    std::vector<Item> shown(worn.begin(), worn.end());
    std::erase_if(shown, [covered](const Item& item) { return isBodyPart(item) && (covered & (1 << item.type)); });
    return shown;
}

Look lookOf(std::span<const Item> worn, const Patterns& patterns, int bodyColor) {
    const std::vector<Item> shown = withoutHiddenParts(worn);
    // Asked of the shown items, so that a whole head hidden by clothing does not blank the face.
    const bool wholeHead = std::ranges::any_of(shown, isWholeHead);
    Look look{.bodyColor = bodyColorOf(shown, bodyColor)};
    look.parts.push_back({AVA_PARTS_BODY, bodyPicture(shown, look.bodyColor)});
    for (const Part& part : kParts) look.parts.push_back({part.name, partPicture(part, shown, patterns, wholeHead)});
    return look;
}

} // namespace grelo::wear
