#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "game/data/master/farm_records.h"

namespace grelo {

class MasterLists;
struct FarmOwnerUser;

/// The cells that a thing covers. (x, y) is its base cell, the corner nearest to the viewer.
struct Footprint {
    int x = 0, y = 0;
    int columns = 1, rows = 1;

    /// Mirroring swaps the sides.
    static Footprint of(const AppField& base, int sizeX, int sizeY, bool reversed) {
        return {base.x, base.y, reversed ? sizeY : sizeX, reversed ? sizeX : sizeY};
    }

    bool empty() const { return columns < 1 || rows < 1; }
    bool sharesColumnWith(const Footprint& other) const { return x < other.x + other.columns && other.x < x + columns; }
    bool sharesRowWith(const Footprint& other) const { return y < other.y + other.rows && other.y < y + rows; }
    bool overlaps(const Footprint& other) const { return sharesColumnWith(other) && sharesRowWith(other); }
};

/// The diamond grid of one kind of farm. A step in x goes up and to the left, a step in y up and to the right.
///
/// Field ids number the land first, then the anchors of fixed objects, then nine cells for each house.
class FarmLayout {
public:
    /// A cell in the units of farm animations.
    static constexpr float fieldWidth = 296;
    static constexpr float fieldHeight = 148;

    struct House {
        AppFarmHouse record;
        /// The first of its nine cells.
        int fieldId = 0;
    };

    FarmLayout(const MasterLists& master, FarmType kind, float screenWidth);

    FarmType kind() const { return kind_; }
    /// One more than the highest field id.
    int slotCount() const { return static_cast<int>(places_.size()); }
    /// World units for each unit of a farm animation.
    float fieldAdjustRatio() const { return ratio_; }
    Vec2 cellSize() const { return Vec2(fieldWidth, fieldHeight) * ratio_; }

    /// The cells that can be owned, at any field level.
    const std::vector<AppField>& land() const { return land_; }
    /// These give null for an id that is not of their sort.
    const AppField* getField(int fieldId) const { return find(fieldId, Use::Land); }
    const AppField* anchor(int fieldId) const { return find(fieldId, Use::Anchor); }
    /// A cell of any sort; a Fault when there is none.
    const AppField& place(int fieldId) const;

    /// The land cell at a grid position, or -1.
    int getFieldId(int x, int y) const { return idAt(x, y, Use::Land); }
    /// The grid number of a cell: x + y times the number of columns.
    int fieldNo(int fieldId) const;
    /// The ids under a footprint, row by row, with -1 where there is no cell of the same sort as `baseFieldId`.
    std::vector<int> cellsUnder(const Footprint& footprint, int baseFieldId) const;

    /// The centre of a cell.
    Vec2 position(int x, int y) const;
    /// The centre of a cell, with a depth that grows with x and, less, with the distance from the viewer.
    Vec3 ConvertFieldIDToPosition(int x, int y) const;
    Vec3 ConvertFieldIDToPosition(int fieldId) const;

    /// None on a resort farm.
    const std::vector<House>& houses() const { return houses_; }
    /// Null when the farm has no house for that owner.
    const House* houseOf(const FarmOwnerUser& owner) const;
    const House* house(HouseTypeEnum type) const;

private:
    enum class Use : std::uint8_t { None, Land, Anchor, House };
    struct Place {
        AppField field;
        Use use = Use::None;
    };

    void add(const AppField& field, Use use);
    void addHouse(const AppFarmHouse& record);
    const AppField* find(int fieldId, Use use) const;
    int idAt(int x, int y, Use use) const;

    FarmType kind_;
    float ratio_;
    int columns_ = 0;
    std::vector<AppField> land_;
    std::vector<House> houses_;
    std::vector<Place> places_;
    std::unordered_multimap<std::uint32_t, int> idsByPosition_;
};

namespace CommonFunc {

/// A grid position as one key. Coordinates from -32768 to 32767 are kept apart.
constexpr std::uint32_t ConvertFieldXYToIndex(int x, int y) {
    return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFF);
}

} // namespace CommonFunc
} // namespace grelo
