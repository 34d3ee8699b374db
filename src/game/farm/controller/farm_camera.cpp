/*
 * Sizes, places and moves the main camera of a farm screen. initCamera sets the size first and
 * then the position, because clamp() measures the view by the size. Gestures change one of the two
 * and then run clamp() and remember(), in that order, so that the stored view already lies over
 * the ground. Only a Single farm is stored, in the app manager, and read back by a later visit.
 */
#include "game/farm/controller/farm_camera.h"

#include <algorithm>

#include "game/core/define_farm.h"
#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"
#include "game/core/tunables.h"
#include "game/farm/cells/back_land.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

using MainCamera::GetMainCamera;

float baseSize() {
    return screenGeometry().m_screen_height / 2;
}

bool isRemembered(FarmType kind) {
    return kind == FarmType::Single && appManager().myFarmCameraSize > 0;
}

Vec2 housePosition(const FarmLayout& layout, HouseTypeEnum type) {
    const FarmLayout::House* house = layout.house(type);
    return house ? layout.position(house->record.x, house->record.y) : layout.position(0, 0);
}

} // namespace

// The halving is done in whole numbers: a height of 1135 and a size of 5 give 567 / 5 = 113.4. The
// size is a divisor and must not be 0.
float pointsPerUnit(float screenHeight, float size) {
    return static_cast<float>(static_cast<int>(screenHeight) / 2) / size;
}

FarmCamera::FarmCamera(MainFarmBase& farm) : farm_(farm) {}

void FarmCamera::initCamera() {
    if (std::exchange(initCameraSizeFlag, true)) return;
    // Comes first because SetCameraZoom reads the factors that the display mode sets.
    FarmWiring::applyDisplayMode();
    SetCameraZoom();
    SetCameraStartPos();
    // A remembered view and a Resort leave SetCameraStartPos early, so this call is what limits
    // them.
    setBGCamera();
}

void FarmCamera::SetCameraZoom() {
    const AppDefine::Tunables& factors = AppDefine::tunables();
    const bool couple = farm_.kind() == FarmType::Couple;
    zoomMin = baseSize() * AppDefine::FARM_MY_ZOOM_MIN_MUL;
    zoomMax = baseSize() * (couple ? factors.FARM_COUPLE_ZOOM_MAX_MUL : factors.FARM_MY_ZOOM_MAX_MUL);
    const float size = baseSize() * (couple ? factors.FARM_COUPLE_ZOOM_DEF_MUL : factors.FARM_MY_ZOOM_DEF_MUL);
    GetMainCamera().halfHeight = isRemembered(farm_.kind()) ? appManager().myFarmCameraSize : size;
}

void FarmCamera::SetCameraStartPos() {
    Node& eye = GetMainCamera().node();
    const FarmLayout& layout = farm_.cells.layout();
    if (isRemembered(farm_.kind())) return eye.moveTo(Vec2(appManager().myFarmCameraPos));
    if (farm_.kind() == FarmType::Resort) return;

    if (farm_.kind() == FarmType::Couple) {
        eye.moveTo((housePosition(layout, HouseTypeEnum::Wife) + housePosition(layout, HouseTypeEnum::Husband)) / 2.0f);
    } else {
        eye.moveTo({housePosition(layout, HouseTypeEnum::Myself).x, farm_.backLand.bgSize().centre().y});
    }
    setBGCamera();
    remember();
}

void FarmCamera::setBGCamera() {
    float& size = GetMainCamera().halfHeight;
    size = std::min(size, widestSize());
    clamp();
}

void FarmCamera::maxPinchedIn() {
    zoomTo(widestSize());
}

void FarmCamera::PinchedIn() {
    // Dividing by mag() makes the step grow with the view: a speed that adds 0.1 at 100 points for
    // each unit adds 0.2 at 50.
    zoomTo(std::min(widestSize(), GetMainCamera().halfHeight + AppDefine::FARM_MY_ZOOM_SPD / mag()));
}

void FarmCamera::PinchedOut() {
    zoomTo(std::max(zoomMin, GetMainCamera().halfHeight - AppDefine::FARM_MY_ZOOM_SPD / mag()));
}

void FarmCamera::scroll(Vec2 delta) {
    GetMainCamera().node().moveBy(-delta / mag());
    clamp();
    remember();
}

void FarmCamera::zoomTo(float size) {
    GetMainCamera().halfHeight = size;
    clamp();
    remember();
}

float FarmCamera::widestSize() const {
    // The second value is the size at which the view is as wide as the ground. With a screen of
    // 1000 by 600 and 800 units of ground it is 800 / 1000 * 300 = 240.
    return std::min(zoomMax, farm_.backLand.bgScrollSize().width / screenGeometry().m_screen_width * baseSize());
}

float FarmCamera::mag() {
    // The view spans the whole screen, letterbox included, so its height is what a finger moves over.
    return pointsPerUnit(screenGeometry().m_screen_height, GetMainCamera().halfHeight);
}

/// Only the design rectangle has to stay on the ground. Where the area is smaller, its right and top edges win.
void FarmCamera::clamp() {
    const Rect& area = farm_.backLand.bgScrollSize();
    const ScreenGeometry& screen = screenGeometry();
    const Vec2 halfView = screen.m_screenRect.size() * GetMainCamera().halfHeight / screen.m_screen_height;
    Node& eye = GetMainCamera().node();
    // The outer min decides when the two limits cross. On ground from 0 to 6 with a half view of
    // 4, max gives at least 4, min then gives 2, and the view reaches from -2 to 6.
    eye.moveTo(glm::min(glm::max(Vec2(eye.position), area.min() + halfView), area.max() - halfView));
}

void FarmCamera::remember() const {
    if (farm_.kind() != FarmType::Single) return;
    appManager().myFarmCameraPos = GetMainCamera().node().position;
    appManager().myFarmCameraSize = GetMainCamera().halfHeight;
}

} // namespace grelo
