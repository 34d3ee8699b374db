#pragma once

#include "engine/base/math.h"

namespace grelo {

enum class DisplayOrientation { LandScape, Portrate };

/// How the design space lies on the screen. The host measures the screen so that the design rectangle is exactly
/// 1136 x 640 units (640 x 1136 in portrait).
struct ScreenGeometry {
    /// The size of the design space in the current orientation.
    Vec2 dispAsp{};
    float m_screen_width = 0;
    float m_screen_height = 0;
    /// The design rectangle, measured from the screen's lower left corner.
    Rect m_screenRect;
    /// The same in fractions of the screen.
    Rect m_screenGUIRect;
    /// Units for each pixel of a picture: 1, except in portrait without `portraitScaleGUI`.
    float m_ScaleGUI = 1;

    /// Centres the largest rectangle of the design's proportions on a screen, which is first turned to `orientation`.
    static ScreenGeometry fit(Vec2 screenSize, DisplayOrientation orientation, bool portraitScaleGUI = false);

    Vec2 screenSize() const { return {m_screen_width, m_screen_height}; }
    /// The design rectangle in world units, around the origin.
    Rect designRect() const { return Rect::around({0, 0}, m_screenRect.size()); }
};

const ScreenGeometry& screenGeometry();
/// Fits the geometry to the screen as it is now. Screens turn the interface with `AppManager::ResetChangeOrientation`.
void setScreenDataScaleGUI(DisplayOrientation orientation, bool portraitScaleGUI = false);

namespace CommonFunc {

bool isPortrait();
/// The size of a curtain or mask over the whole screen. The farm's is larger, because the farm zooms out.
Vec2 getScreenCurtain(bool farm = false);
/// The width of one margin beside the design rectangle.
float getOutHalfWidth();

/// Fractions of the design rectangle (or of the whole screen) as a world position.
Vec3 setGUI3DPosition(Vec3 fractions, bool isFullScreen = false);
/// Fractions of the design rectangle as fractions of the screen.
Vec3 AspectGUIPos(Vec3 fractions);

// Design units as screen units. They change nothing on a screen that the host has measured.
Vec3 aspPosition(Vec3 offset);
int acpectFontSize(int size);
float getFontSizeScreen();

} // namespace CommonFunc
} // namespace grelo
