/*
 * Plays the logo as a small state machine that onStep advances once a frame. The logo itself stays
 * still while a black mask over it changes opacity. Timed steps are measured from baseTimeMs,
 * which nextStep sets again at each change, and a tap on the mask jumps straight to the step that
 * loads the title.
 */
#include "game/startup/start_base.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Milliseconds.
constexpr int fadeInTime = 1000;
constexpr int fadeWaitTime = 1000;
constexpr int fadeOutTime = 1000;

int realTimeMs() {
    return static_cast<int>(world().time() * 1000);
}

} // namespace

void StartBase::onStart() {
    node().layer = LayerName::GUI;
    const View screen = View(node()).group("GUI");
    screen.frame("backBG", "Image/white");
    screen.picture("logo", "Image/splash/logo_quenta_0");
    // Twice the design rectangle, so that it also covers the margins of a screen of other proportions.
    logoMask = screen.picture("logoMask", "Image/black_margin")
                   .sized(screenGeometry().m_screenRect.size() * 2.0f)
                   .layer(LayerName::Error)
                   .onTap(bind(&StartBase::onUp));
}

void StartBase::onStep() {
    screenUpdate();
}

void StartBase::screenUpdate() {
    const auto opacity = [this](float alpha) { logoMask->tinted({1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)}); };
    nowTimeMs = realTimeMs();
    elapsedTime = nowTimeMs - baseTimeMs;
    switch (scene) {
    case Scene::Init: scene = Scene::UpdateMsk; break;
    case Scene::UpdateMsk:
        // The base is still 0 before this, so the fade has to take its start from here; otherwise
        // all the time since the process started would count.
        baseTimeMs = nowTimeMs;
        scene = Scene::FadeIn;
        break;
    case Scene::FadeIn:
        // At 250 ms the mask stands at 1 - 0.25 = 0.75. From 1000 ms on it is set to exactly 0,
        // however late the frame comes.
        if (elapsedTime < fadeInTime) return opacity(1 - static_cast<float>(elapsedTime) / fadeInTime);
        opacity(0);
        nextStep(Scene::FadeWait);
        break;
    case Scene::FadeWait:
        if (elapsedTime >= fadeWaitTime) nextStep(Scene::FadeOut);
        break;
    case Scene::FadeOut:
        if (elapsedTime < fadeOutTime) return opacity(static_cast<float>(elapsedTime) / fadeOutTime);
        opacity(1);
        nextStep(Scene::Update);
        break;
    case Scene::Update:
        logoMask->setTouchable(false);
        CommonFunc::changeScene("Title", false);
        // Moves on at once, so that later frames do not ask for the title again.
        scene = Scene::UpdateWait;
        break;
    case Scene::UpdateWait: break;
    }
}

void StartBase::nextStep(Scene next) {
    baseTimeMs = nowTimeMs;
    scene = next;
}

/// The title loads in the next frame, whatever fade is running.
void StartBase::onUp() {
    // With the mask still touchable, a second tap could put the scene back from UpdateWait to
    // Update.
    logoMask->setTouchable(false);
    scene = Scene::Update;
}

} // namespace grelo
