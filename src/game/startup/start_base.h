#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// The scene "Start": the maker's logo fades in from black, holds and fades out, then the title loads. A tap skips it.
class StartBase final : public Component {
public:
    enum class Scene { Init, Update, UpdateWait, FadeIn, FadeWait, FadeOut, UpdateMsk };

private:
    void onStart() override;
    void onStep() override;
    void screenUpdate();
    void onUp();
    /// Starts the next step of the logo from the last reading of the clock.
    void nextStep(Scene next);

    Scene scene = Scene::Init;
    // Milliseconds since the process started.
    int baseTimeMs = 0;
    int nowTimeMs = 0;
    int elapsedTime = 0;
    Handle<GUI3DTextureBase> logoMask;
};

} // namespace grelo
