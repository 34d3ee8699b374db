/*
 * Builds the level-dependent cover of a farm ground as sprites under one child node. showLevel()
 * throws the old child away and makes a new one, with lawn on the opened cells and then plants on
 * the others. The plants are drawn from a hash of the cell's coordinates, so a rebuild at the same
 * level gives the same ones. The tint is stored as well, so that sprites made later get it too.
 */
#include "game/farm/cells/ground_piece.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "game/farm/cells/farm_layout.h"

namespace grelo {
namespace {

constexpr Vec2 foot{0.5f, 0.1f};
/// How many cells behind it a tree covers.
constexpr int treeReach = 2;

/// The first `lowKinds` stay within their cell.
constexpr std::uint32_t lowKinds = 4;
constexpr std::array undergrowth{"Image/Farm/grass",        "Image/Farm/grass", "Image/Farm/flowers_pink",
                                 "Image/Farm/flowers_gold", "Image/Farm/bush",  "Image/Farm/bush",
                                 "Image/Farm/rock",         "Image/Farm/stump"};

/// The same for a cell at every visit.
std::uint32_t scramble(const AppField& field) {
    std::uint32_t bits = CommonFunc::ConvertFieldXYToIndex(field.x, field.y) * 0x9E3779B1u;
    bits = (bits ^ (bits >> 15)) * 0x85EBCA77u;
    return bits ^ (bits >> 13);
}

const char* treeOf(FarmType kind, bool common) {
    if (kind == FarmType::Resort) return "Image/Farm/palm";
    if (common) return "Image/Farm/tree";
    return kind == FarmType::Couple ? "Image/Farm/sakura" : "Image/Farm/fir";
}

} // namespace

void GroundPiece::showLevel(const FarmLayout& layout, int level) {
    // level_ must be updated before growWild() runs, since hidesOpenLand() compares with it. It
    // starts at -1, so a first call with level 0 still builds.
    if (std::exchange(level_, level) == level) return;
    destroy(piece_);
    piece_ = node().addChild(fmt::format("lv{:03}_mvobj_000", level + 1));
    // Undoes the model's placement, so that the piece counts in the farm's own units.
    piece_->scale = 1.0f / node().scale;
    // With the node at (10, 4) and scale 2, the piece gets scale 0.5 and position (-5, -2), which
    // brings its origin back to 10 + 2 * -5 = 0.
    piece_->moveTo(-Vec2(node().position) / node().scale);

    std::vector<AppField> wild;
    for (const AppField& field : layout.land()) {
        if (field.level > level) {
            wild.push_back(field);
        } else {
            add("Image/Farm/lawn", layout.position(field.x, field.y), {0.5f, 0.5f});
        }
    }
    // The largest x + y lies farthest back and is added first, so that nearer plants come after
    // those behind them.
    std::ranges::stable_sort(wild, std::greater(), [](const AppField& field) { return field.x + field.y; });
    for (const AppField& field : wild) growWild(layout, field);
}

void GroundPiece::growWild(const FarmLayout& layout, const AppField& field) {
    std::uint32_t bits = scramble(field);
    // Takes one digit off the hash in base `sides`: with bits at 37, roll(10) gives 7 and leaves
    // 3. The order of the calls is therefore part of the result, and an added roll changes the
    // later picks.
    const auto roll = [&bits](std::uint32_t sides) { return std::exchange(bits, bits / sides) % sides; };
    const auto nudge = [&roll] { return static_cast<float>(roll(16)) / 15 - 0.5f; };

    // Rolled in its own statement, because C++ does not fix the order in which the arguments of
    // Vec2(...) are evaluated.
    const float x = nudge();
    const Vec2 place = layout.position(field.x, field.y) + Vec2(x, nudge() - 0.3f) * layout.cellSize() * 0.3f;
    const std::uint32_t growth = roll(10);
    // Of the ten values, 7 to 9 leave the cell bare, and only 0 and 1 can give a tree.
    if (growth >= 7) return;
    if (hidesOpenLand(layout, field, 1)) {
        add(undergrowth.at(roll(lowKinds)), place, foot);
    } else if (growth < 2 && !hidesOpenLand(layout, field, treeReach)) {
        add(treeOf(kind_, roll(3) != 0), place, foot);
    } else {
        add(undergrowth.at(roll(undergrowth.size())), place, foot);
    }
}

bool GroundPiece::hidesOpenLand(const FarmLayout& layout, const AppField& field, int reach) const {
    // Looks towards larger x and y, the field itself included: reach 1 tests up to 4 cells, reach
    // 2 up to 9.
    for (int y = field.y; y <= field.y + reach; ++y) {
        for (int x = field.x; x <= field.x + reach; ++x) {
            // Beyond the land stand the houses.
            const AppField* behind = layout.getField(layout.getFieldId(x, y));
            if (!behind || behind->level <= level_) return true;
        }
    }
    return false;
}

void GroundPiece::add(std::string_view picture, Vec2 place, Vec2 pivot) {
    Sprite& sprite = piece_->spawn<Sprite>("cover", pictures().get(picture));
    sprite.pivot = pivot;
    sprite.color = tint_;
    sprite.node().moveTo(place);
}

void GroundPiece::setTint(Color tint) {
    tint_ = tint;
    if (!piece_) return;
    for (const auto& cover : piece_->children()) cover->get<Sprite>()->color = tint;
}

} // namespace grelo
