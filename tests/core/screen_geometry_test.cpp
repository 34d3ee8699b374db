/*
 * Checks how the design area of 1136 by 640 is fitted into screens of other shapes, and how
 * positions and sizes are converted with the result.
 */
#include "game/core/screen_geometry.h"

#include <gtest/gtest.h>

#include "engine/scene/screen.h"

namespace grelo {
namespace {

using enum DisplayOrientation;

TEST(ScreenGeometry, CentresTheDesignRectangle) {
    // The height decides: 1080 / 640 = 1.6875, so the width is 1136 * 1.6875 = 1917 and (2160 -
    // 1917) / 2 = 121.5 stays free on either side.
    EXPECT_EQ(ScreenGeometry::fit({2160, 1080}, LandScape).m_screenRect, (Rect{121.5f, 0, 1917, 1080}));
    EXPECT_EQ(ScreenGeometry::fit({1080, 2160}, LandScape).m_screenGUIRect, (Rect{0.05625f, 0, 0.8875f, 1}));
    EXPECT_EQ(ScreenGeometry::fit({1136, 852}, LandScape).m_screenRect, (Rect{0, 106, 1136, 640}));
    EXPECT_EQ(ScreenGeometry::fit({852, 1136}, Portrate).m_screenRect, (Rect{106, 0, 640, 1136}));
    EXPECT_FLOAT_EQ(ScreenGeometry::fit({640, 1136}, Portrate, true).m_ScaleGUI, 1);
    EXPECT_FLOAT_EQ(ScreenGeometry::fit({640, 1136}, Portrate, false).m_ScaleGUI, 640.0f / 1136);
}

TEST(ScreenGeometry, ConvertsDesignUnitsAndFractions) {
    World world;
    screen().size = {2400, 1080};
    // The scale is 1.6875 again: 20 becomes 33.75, cut to 33.
    EXPECT_EQ(CommonFunc::acpectFontSize(20), 33);
    EXPECT_EQ(CommonFunc::getOutHalfWidth(), 241.5f);
    EXPECT_EQ(CommonFunc::getScreenCurtain(true), Vec2(4792.5f, 2700));
    EXPECT_EQ(CommonFunc::aspPosition({568, 64, 3}), Vec3(958.5f, 108, 3));
    EXPECT_EQ(CommonFunc::setGUI3DPosition({1, 0, 3}), Vec3(958.5f, -540, 3));
    EXPECT_EQ(CommonFunc::setGUI3DPosition({1, 0, 3}, true), Vec3(1200, -540, 3));
    EXPECT_FLOAT_EQ(CommonFunc::AspectGUIPos({0, 0, 0}).x, 241.5f / 2400);
}

} // namespace
} // namespace grelo
