#pragma once

#include <string>
#include <vector>

#include "game/avatar/photo/camera_view.h"
#include "game/avatar/photo/photo_file.h"
#include "game/avatar/photo/photo_posing.h"

namespace grelo {

/// The scene "Photo": the player's avatar, or the couple's two, posed over the camera's picture and saved as a file.
/// It is the only scene in portrait. The opener sets `m_photoViewMode` and `m_photoCtrlMode`.
/// What lies on the default layer is in the photo; the controls lie on the interface layer.
class PhotoBase final : public Component {
private:
    using Mode = PhotoPosing::Mode;

    void onStart() override;
    void onDestroy() override;

    Task enter();
    Task leave(std::string changeSceneName);
    void turnScreen(bool portrait);

    void initSetting(std::vector<CoupleChatUserData> users);
    void addSideButtons();
    void addShutter(const View& view, Rect shootArea);
    void addHelp(const View& view);
    /// Registers a widget that `setRotateUI` turns about its centre.
    GUI3DTextureBase& turning(GUI3DTextureBase& widget);
    void setRotateUI(UIRotate side);
    /// Shows the controls, the help text and the selection that go with the mode.
    void setMode(Mode mode);

    void OnBack();
    void OnCtrlModeChange(Mode mode);
    void OnUIRotate();
    void OnShootLongTap();
    void OnShootUp();
    void shootSetup();
    void shoot();
    Task capture();

    View CtrlGUI_;
    Handle<CameraView> cameraView_;
    Handle<PhotoPosing> posing_;
    Handle<GUI3DTextureBase> moveCtrlChangeBtn_;
    Handle<GUI3DTextureBase> rotateCtrlChangeBtn_;
    Handle<GUI3DTextureBase> uiChangeBtn_;
    Handle<GUI3DTextureBase> shootModeCollision_;
    Handle<GUI3DTextureBase> helpWindow_;
    Handle<GUI3DTextBase> helpText_;
    Handle<GUI3DTextureBase> caption_;
    std::vector<Handle<Node>> turned_;

    UIRotate selectUIRotate_ = UIRotate::Left;
    /// The mode that shoot mode returns to.
    Mode historyCtrlMode_ = Mode::Move;
    int shutterFrames_ = 0;
    int shootCnt_ = 0;
    bool isCanShoot_ = true;
};

} // namespace grelo
