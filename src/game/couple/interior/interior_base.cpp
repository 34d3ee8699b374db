/*
 * Sets up the player's own room when the scene starts and opens it on the first step after that.
 */
#include "game/couple/interior/interior_base.h"

#include "engine/scene/world.h"
#include "game/couple/interior/interior_manager.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

void InteriorBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    Node& gui = node().addChild("GUI");
    interiorManager_ = InteriorManager::Instantiate(gui, InteriorScene::None);
    const UserStatus& player = AppFunc::player();
    interiorManager_->setInfo(player.id, player.sex, true);
    CommonFunc::destroyLoadingView();
}

void InteriorBase::onStep() {
    // The exchange returns false only once, so later steps leave the room as it is and do not open
    // it again.
    if (std::exchange(opened_, true)) return;
    interiorManager_->setActive(true);
    interiorManager_->setBtn(true);
}

} // namespace grelo
