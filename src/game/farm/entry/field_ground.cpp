/*
 * Passes the field level show's requests on to the farm's camera and back land, which it holds by
 * reference and does not own, so both must outlive it.
 */
#include "game/farm/entry/field_ground.h"

#include "game/farm/cells/back_land.h"
#include "game/farm/controller/farm_camera.h"
#include "game/farm/controller/farm_wiring.h"

namespace grelo {

Vec2 FieldGround::landPoint(Vec2 fraction) const {
    return backLand_.bgSize().at(fraction);
}

void FieldGround::followEye() {
    camera_.setBGCamera();
}

void FieldGround::changeFieldLevel(int level) {
    backLand_.changeBackgroundFieldLevel(level);
}

/// The zoom limits depend on the field level.
void FieldGround::resetCamera() {
    FarmWiring::applyDisplayMode();
    camera_.SetCameraZoom();
    camera_.SetCameraStartPos();
    camera_.setBGCamera();
}

} // namespace grelo
