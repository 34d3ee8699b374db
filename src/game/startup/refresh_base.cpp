/*
 * Drops the farm ground when it belongs to another kind of farm, clears the loading view and the
 * load mask, and enters the farm scene once the transition picture has stopped fading.
 */
#include "game/startup/refresh_base.h"

#include "game/core/fade.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/transition_image.h"

namespace grelo {

void RefreshBase::onStart() {
    if (CommonFunc::groundIsOfAnotherFarm()) destroy(appManager().FarmBackGround);
    CommonFunc::destroyLoadingView();
    appManager().loadMaskActive(false);
    start(enterFarmWhenCovered());
}

Task RefreshBase::enterFarmWhenCovered() {
    const Fade& fade = appManager().transitionImage.fade;
    co_await until([&fade] { return !fade.isFade(); });
    CommonFunc::changeScene("MainFarm");
}

} // namespace grelo
