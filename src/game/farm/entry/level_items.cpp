// The entry items that play animations and level-ups.

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/farm_loader.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/levels/check_farm_show.h"
#include "game/levels/level_up_show.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"

namespace grelo::EntryItems {
namespace {

/// A run that is already playing is not waited for.
bool hasStagings(const EntryHost&) {
    const StagingPlayer& player = appManager().StagingPlayerObj;
    // Both tests are needed: the list must hold something, and the player must be idle.
    return !player.IsEmptyStagingList() && !player.IsPlayStage();
}

Task playStagings(EntryHost& farm) {
    AppManager& root = appManager();
    // On the player's own farm the flag is dropped before the run starts, so a level-up noted
    // earlier does not also bring up the window of levelUpElsewhere. On the couple's farm the flag
    // is kept.
    if (farm.kind() == FarmType::Single) root.IsLevelupOutsideFarmScene = false;
    root.StagingAction();
    co_await until([&root] { return !root.StagingPlayerObj.IsPlayStage(); });
    // Reading and clearing the flag in one step lets a quest's level-up be shown once.
    if (std::exchange(root.IsQuestLevelup, false)) {
        farm.windows().checkPopup->m_levelUpFlg = true;
        farm.windows().checkPopup->setLevelUpShow();
    }
}

bool canSpendFarmPoint(const EntryHost& farm) {
    const AppUserData& user = AppFunc::getUserData();
    const AppDefine::Tunables& limits = AppDefine::tunables();
    const bool couple = farm.kind() == FarmType::Couple;
    // The points come from the couple or from the player, depending on the farm, while the field
    // level is read from the same field for both.
    const int points = couple ? user.m_farmCouple.farmPt : user.m_user.farmPt;
    const int levels = couple ? limits.FARM_COUPLE_FIELD_LEVEL_MAX : limits.FARM_OWN_FIELD_LEVEL_MAX;
    // Field levels count from 0. With a maximum of 5 levels the highest is 4, so level 3 can still
    // be raised (3 < 4) and level 4 cannot.
    return points > 0 && user.m_farmFieldLevel < levels - 1;
}

/// One level for each load of the farm.
Task raiseFieldLevel(EntryHost& farm) {
    const bool couple = farm.kind() == FarmType::Couple;
    Command levelUp = itemCommand(farmPoint, "farm.levelup");
    // The extra argument marks the couple's farm; for the player's own farm it is left out.
    if (couple) levelUp.with("farm", 1);
    const Json reply = co_await levelUp.refusal(1, T::_("CheckFarmPopup#1841"))
                           .refusal(2, T::_("CheckFarmPopup#1844", AppDefine::LEVEL_FARM_NAME()))
                           .refusal(3, T::_("CheckFarmPopup#1847"))
                           .refusal(4, T::_("CheckFarmPopup#1850", AppDefine::GOLD_NAME()))
                           .refusal(5, T::_("CheckFarmPopup#1853"))
                           .otherwise(T::_("CheckFarmPopup#1856"));

    FarmLoader::applyFarmBlock(farm.kind(), reply);
    if (!couple) farm.windows().checkShow->setClear();
    farm.windows().checkShow->armFieldLevel(farm.kind());
    // Starting the shows ends the entry checks, so points that are left over wait for a later
    // entry.
    farm.playShows();
}

bool hasLevelUpShows(const EntryHost& farm) {
    return farm.windows().checkShow->hasLevelUp();
}

Task playLevelUpShows(EntryHost& farm) {
    farm.playShows();
    co_return;
}

bool levelledUpElsewhere(const EntryHost&) {
    return appManager().IsLevelupOutsideFarmScene;
}

Task showLevelWindow(EntryHost& farm) {
    // The flag is cleared before the wait, so the item is no longer pending even if the scene is
    // left while the window is open.
    appManager().IsLevelupOutsideFarmScene = false;
    farm.showBars(false);
    co_await farm.windows().levelUpShow->RisePopup();
}

} // namespace

const EntryItem stagings{hasStagings, playStagings};
const EntryItem farmPoint{canSpendFarmPoint, raiseFieldLevel};
const EntryItem levelUpShows{hasLevelUpShows, playLevelUpShows};
const EntryItem levelUpElsewhere{levelledUpElsewhere, showLevelWindow};

} // namespace grelo::EntryItems
