#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Which picture goes on which part of the figure. The live avatar and the server's picture of a user both follow it.
namespace grelo::wear {

inline constexpr int kCategoryCount = 17;
/// The chosen pattern of each category's item.
using Patterns = std::array<int, kCategoryCount>;

/// The regions of the body that an item occupies. Clothing with one of the first five hides that body part.
enum Occupancy {
    OCC_FACE = 1,
    OCC_EYE = 2,
    OCC_NOSE = 4,
    OCC_MOUTH = 8,
    OCC_HAIR = 16,
    OCC_TOPS = 32,
    OCC_BOTTOMS = 64,
    OCC_SOCKS = 128,
    OCC_SHOES = 256,
    OCC_HAIR_ORN = 512,
    OCC_NECK_ORN = 1024,
    OCC_HAND_ORN_R = 2048,
    OCC_HAND_ORN_L = 4096,
    OCC_FACE_ORN = 8192,
    OCC_DRESS = OCC_FACE_ORN,
    OCC_WING = 16384,
};

/// What the rules need of an avatar item, in the numbers of the master data.
struct Item {
    int id = 0;
    int category = 0;
    /// 0 to 4 for a body part, -1 for clothing and accessories.
    int type = -1;
    int occupy = 0;
    int layer = 0;
    int exLayer = 0;
    int color = 0;
};

/// The part that shows the bare body, or an item worn in its place.
inline constexpr std::string_view AVA_PARTS_BODY = "body";

struct PartPicture {
    /// The name of the part's material in the avatar animation.
    std::string_view part;
    /// A file name without its extension; empty for a blank part.
    std::string picture;
};

struct Look {
    /// Every part of the figure, once.
    std::vector<PartPicture> parts;
    int bodyColor = 0;
};

/// Whether putting `item` on takes `worn` off.
bool displaces(const Item& item, const Item& worn);
/// Drops the body parts that the clothing covers.
std::vector<Item> withoutHiddenParts(std::span<const Item> worn);
/// `bodyColor` holds unless a worn item sets another.
Look lookOf(std::span<const Item> worn, const Patterns& patterns, int bodyColor = 0);

} // namespace grelo::wear
