#pragma once

#include "game/farm/cells/farm_collider.h"

namespace grelo {

class MainFarmBase;

/// A cell under something that stands on the farm and has a menu of its own: a house, a fixed object, a decoration.
class StructureCell : public FarmCollider {
protected:
    explicit StructureCell(MainFarmBase& farm) : parentFarm(farm) {}

    /// Keeps the gesture from the cells behind. False while a batch runs, when no menu may open.
    bool takeGesture() const;
    /// Plays "tap" and clears the screen for a menu, with or without dimming the farm.
    void openMenu(bool dimmed) const;
    /// Takes the menu down and makes the farm playable again.
    void close() const;
    void OnBackBtn() const;

    MainFarmBase& parentFarm;
};

} // namespace grelo
