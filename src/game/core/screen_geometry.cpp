/*
 * Fits the design rectangle to the screen, keeps the result in one shared service, and converts
 * positions and sizes with it. The conversions read the stored geometry, so it must be fitted anew
 * before they follow a turned screen.
 */
#include "game/core/screen_geometry.h"

#include <algorithm>

#include "engine/scene/screen.h"
#include "game/core/define_app.h"

namespace grelo {
namespace {

// Measured on first use and then kept; only setScreenDataScaleGUI replaces it.
struct CurrentGeometry : Service {
    ScreenGeometry value = ScreenGeometry::fit(
        screen().size, screen().portrait() ? DisplayOrientation::Portrate : DisplayOrientation::LandScape);
};

Vec2 designToScreen(Vec2 value) {
    const ScreenGeometry& geometry = screenGeometry();
    return value * (geometry.m_screenRect.size() / geometry.dispAsp);
}

} // namespace

ScreenGeometry ScreenGeometry::fit(Vec2 screenSize, DisplayOrientation orientation, bool portraitScaleGUI) {
    using namespace AppDefine;
    const bool portrait = orientation == DisplayOrientation::Portrate;
    const Vec2 design =
        portrait ? Vec2(DISPLAY_ASP_INV_WIDTH, DISPLAY_ASP_INV_HEIGHT) : Vec2(DISPLAY_ASP_WIDTH, DISPLAY_ASP_HEIGHT);
    // Sorting the sides makes the screen's present direction irrelevant: 640 x 1136 fitted to
    // landscape is treated as 1136 x 640.
    const auto [shortSide, longSide] = std::minmax(screenSize.x, screenSize.y);
    const Vec2 area = portrait ? Vec2(shortSide, longSide) : Vec2(longSide, shortSide);

    // A relatively wider screen is filled in height and gets side margins: 1280 x 640 in landscape
    // gives a rectangle 1136 wide with 72 on either side. Otherwise the width is filled and the
    // margins lie above and below.
    const bool wider = area.x / design.x > area.y / design.y;
    const Vec2 size = wider ? Vec2(design.x * area.y / design.y, area.y) : Vec2(area.x, area.x / design.x * design.y);
    const Vec2 margin = (area - size) * 0.5f;
    // m_ScaleGUI divides by the landscape width in both orientations: a 640 x 1136 portrait gives
    // 640 / 1136, about 0.56, or 1 with portraitScaleGUI.
    return {
        .dispAsp = design,
        .m_screen_width = area.x,
        .m_screen_height = area.y,
        .m_screenRect = {margin.x, margin.y, size.x, size.y},
        .m_screenGUIRect = {margin.x / area.x, margin.y / area.y, size.x / area.x, size.y / area.y},
        .m_ScaleGUI = (portrait && portraitScaleGUI ? size.y : size.x) / DISPLAY_ASP_WIDTH,
    };
}

const ScreenGeometry& screenGeometry() {
    return world().service<CurrentGeometry>().value;
}

void setScreenDataScaleGUI(DisplayOrientation orientation, bool portraitScaleGUI) {
    world().service<CurrentGeometry>().value = ScreenGeometry::fit(screen().size, orientation, portraitScaleGUI);
}

namespace CommonFunc {

bool isPortrait() {
    return screen().portrait();
}

Vec2 getScreenCurtain(bool farm) {
    const Vec2 covered = isPortrait() ? screenGeometry().screenSize() : screenGeometry().m_screenRect.size();
    return covered * (farm ? AppDefine::CURTAIN_FARM_MAGNIFICATION : AppDefine::CURTAIN_MAGNIFICATION);
}

float getOutHalfWidth() {
    return screenGeometry().m_screenRect.x;
}

Vec3 setGUI3DPosition(Vec3 fractions, bool isFullScreen) {
    const Vec2 area = isFullScreen ? screenGeometry().screenSize() : screenGeometry().m_screenRect.size();
    // Subtracting half the area moves the origin from the lower left corner to the centre: on 1136
    // x 640, (0.5, 0.5) gives (0, 0) and (1, 1) gives (568, 320).
    return {Vec2(fractions) * area - area * 0.5f, fractions.z};
}

Vec3 AspectGUIPos(Vec3 fractions) {
    return {screenGeometry().m_screenGUIRect.at(Vec2(fractions)), fractions.z};
}

Vec3 aspPosition(Vec3 offset) {
    return {designToScreen(Vec2(offset)), offset.z};
}

int acpectFontSize(int size) {
    return static_cast<int>(static_cast<float>(size) * getFontSizeScreen());
}

float getFontSizeScreen() {
    const Vec2 scale = designToScreen({1, 1});
    return std::min(scale.x, scale.y);
}

} // namespace CommonFunc
} // namespace grelo
