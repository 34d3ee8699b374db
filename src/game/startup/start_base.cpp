#include "game/startup/start_base.h"

#include <cmath>

#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Seconds.
constexpr float fadeTime = 1;
constexpr float fadeWaitTime = 1;

} // namespace

void StartBase::onStart() {
    node().layer = LayerName::GUI;
    const View screen = View(node()).group("GUI");
    screen.frame("backBG", "Image/white").tinted(Palette::cream);
    screen.picture("logo", "Image/splash/logo_quenta_0");
    logoMask = screen.picture("logoMask", "Image/black_margin")
                   .sized(CommonFunc::getScreenCurtain())
                   .layer(LayerName::Error)
                   .onTap(bind(&StartBase::leave));
    start(showLogo());
}

Task StartBase::showLogo() {
    co_await fadeMask(1, 0);
    co_await seconds(fadeWaitTime);
    co_await fadeMask(0, 1);
    leave();
}

Task StartBase::fadeMask(float from, float to) {
    const double began = world().time();
    for (float elapsed = 0; elapsed < fadeTime; elapsed = static_cast<float>(world().time() - began)) {
        logoMask->tinted({1, 1, 1, std::lerp(from, to, elapsed / fadeTime)});
        co_await nextFrame();
    }
    logoMask->tinted({1, 1, 1, to});
}

void StartBase::leave() {
    logoMask->setTouchable(false);
    CommonFunc::changeScene("Title", false);
}

} // namespace grelo
