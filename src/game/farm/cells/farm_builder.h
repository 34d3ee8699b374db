#pragma once

#include <optional>
#include <vector>

#include "game/farm/cells/farm_cells.h"

namespace grelo {

class AppUserData;

/// One pass that brings a farm's cells and pictures in step with the user store. Cells are made anew; a picture that
/// still shows the right thing is kept, so that its animation runs on. Records outside the layout are left out.
class FarmBuilder {
public:
    explicit FarmBuilder(FarmCells& cells);

    void build();

private:
    /// Before the pictures are shown again, so that what this farm still shows is kept.
    void trimArt() const;
    void clearCropObject();
    void buildLand();
    void buildCrops();
    void buildDecorations();
    void buildFixedObjects();
    void buildHouses();
    void dropStalePictures();
    void setFarmCollider();

    /// Gives the cells under a thing to it.
    void cover(const Footprint& footprint, FarmCollider::Identity thing);
    FarmObjectImage& standingPicture(std::string_view prefix, int fieldId);
    bool marksFountain(const UserPutFixedObject& fountain) const;

    /// What a cell is to hold at the end of the pass.
    struct Plan {
        std::optional<FarmCollider::Identity> collider;
        bool fieldImage = false;
        bool objImage = false;
        bool crop = false;
    };

    FarmCells& cells_;
    const FarmLayout& layout_;
    const AppUserData& user_;
    std::vector<Plan> plans_;
};

} // namespace grelo
