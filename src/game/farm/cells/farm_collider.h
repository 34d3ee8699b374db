#pragma once

#include <string>

#include "engine/scene/node.h"

namespace grelo {

/// The tappable side of one cell. The farm screen derives a class for each kind, which decides what a tap means.
class FarmCollider : public Component {
public:
    enum class Kind { Soil, Field, Crop, InstallObject, FixedObject, HouseObject };

    /// What a cell stands for.
    struct Identity {
        Kind kind = Kind::Soil;
        int fieldId = 0;
        /// The base cell of the decoration, fixed object or house that covers this cell; otherwise -1.
        int baseFieldId = -1;
        /// The crop, decoration or fixed object.
        int objectId = 0;
        /// Of a fixed object: "Fountain" or "CoopBonusSignboard".
        std::string objectKind{};
    };

    // Set as soon as the constructor has returned.
    Kind kind = Kind::Soil;
    int fieldId = 0;
    int fieldNo = 0;
    int baseFieldId = -1;
    int baseFieldNo = -1;
    int objectId = 0;

    virtual void OnTapped() {}
    virtual void OnSwiped() {}

    /// Switches the hit shape, so that touches pass to whatever lies behind.
    void setTouchable(bool touchable);

    /// Gives a node the shape of a cell of that height.
    static void addHitShape(Node& node, float cellHeight);
    /// Such as "fieldCollider_007".
    static std::string nodeName(Kind kind, int fieldId);
};

} // namespace grelo
