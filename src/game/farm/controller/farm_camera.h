#pragma once

#include "engine/scene/node.h"

namespace grelo {

class MainFarmBase;

/// Screen points for each world unit when half the view is `size` high. The gestures count half the screen's height
/// in whole points.
float pointsPerUnit(float screenHeight, float size);

/// Keeps the main camera over the farm's ground, and remembers the view of the player's own farm between visits.
class FarmCamera final : public Component {
public:
    explicit FarmCamera(MainFarmBase& farm);

    /// Places the camera. Later calls do nothing, so that a reload keeps the view.
    void initCamera();
    /// Sets the zoom limits and the starting size from the display mode.
    void SetCameraZoom();
    void SetCameraStartPos();
    /// Limits the size and brings the view inside the scroll area.
    void setBGCamera();
    /// Zooms out as far as allowed.
    void maxPinchedIn();

    void PinchedIn();
    void PinchedOut();
    /// The ground follows a finger that has moved by this many screen points.
    void scroll(Vec2 delta);

    /// Half the height of the view, in world units.
    float zoomMin = 0;
    float zoomMax = 0;

private:
    void zoomTo(float size);
    float widestSize() const;
    /// Screen points for each world unit at the present zoom, for the gestures.
    static float mag();
    void clamp();
    void remember() const;

    MainFarmBase& farm_;
    bool initCameraSizeFlag = false;
};

} // namespace grelo
