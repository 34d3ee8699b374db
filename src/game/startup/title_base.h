#pragma once

#include "engine/scene/component.h"

namespace grelo {

class DataUpdate;
class Json;
class RotationBanner;
class ShortMenuSetting;
class TitleScreen;

/// The scene "Title". Start logs in, brings the cached data up to date and enters the farm, or for a new player the
/// registration; Setting goes as far as the settings list needs. Every failure on the way reloads the scene.
class TitleBase final : public Component {
public:
    enum class Scene {
        Update, ///< waiting for a tap
        Wait,   ///< starting up, or behind the settings list
    };

    /// The pop-ups of the settings list hand the title back with `Update`.
    void changeScene(Scene setScene);

private:
    void onStart() override;
    void promptAppUpdate();
    void requestRotationBanner();
    void getRequestRotationBannerInfo(const Json& reply);
    void takeTouches();

    Task startGame();
    Task startSettings();
    Task prepare(bool isGameStart);
    void openSettings();

    /// The latest login found an account for this device.
    bool loginFlag = false;
    Handle<TitleScreen> screen_;
    Handle<DataUpdate> dataUpdate_;
    Handle<RotationBanner> rotationBanner;
    Handle<ShortMenuSetting> shortMenuSetting;
};

} // namespace grelo
