#pragma once

#include "engine/scene/node.h"
#include "game/levels/field_level_show.h"

namespace grelo {

class BackLand;
class FarmCamera;

/// The farm's land and camera, as the field level show flies over them and grows the land.
class FieldGround final : public Component, public FieldLevelShow::Ground {
public:
    FieldGround(FarmCamera& camera, BackLand& backLand) : camera_(camera), backLand_(backLand) {}

    Vec2 landPoint(Vec2 fraction) const override;
    void followEye() override;
    void changeFieldLevel(int level) override;
    void resetCamera() override;

private:
    FarmCamera& camera_;
    BackLand& backLand_;
};

} // namespace grelo
