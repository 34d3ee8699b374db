/*
 * Collects marks on favourite farms and sends them to the server in one command. toggle and
 * contains work on two lists, one for single farms and one for couples, since the ids of the two
 * come from different sources and may coincide. The lists are emptied when the reply arrives or
 * the command is refused. If the farm on screen is among those removed, its favourite flag and
 * icon are updated as well.
 */
#include "game/farm/actions/favorite_removals.h"

#include <algorithm>

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/bars/farm_right_gui.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// Run on refusal 1. It selects the player's own id before changing the scene.
void returnToOwnFarm() {
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::getUserData().m_user.id;
    game.m_homeKind = HomeKind::Profile;
    CommonFunc::changeScene("MainFarm");
}

} // namespace

bool FavoriteRemovals::contains(bool couple, int id) const {
    return std::ranges::count(couple ? listFavoriteFarmCoupleTargets : listFavoriteFarmSingleTargets, id) > 0;
}

void FavoriteRemovals::toggle(bool couple, int id) {
    std::vector<int>& targets = couple ? listFavoriteFarmCoupleTargets : listFavoriteFarmSingleTargets;
    // erase returns how many entries it removed, so 0 means the id was not marked. Toggling 5
    // twice adds it and takes it out again, and an id never stands in a list twice.
    if (std::erase(targets, id) == 0) targets.push_back(id);
}

void FavoriteRemovals::setRequestFavoriteFarmUnRegister() {
    if (listFavoriteFarmSingleTargets.empty() && listFavoriteFarmCoupleTargets.empty()) return;
    command("farm.unregister_multiple")
        .with("singleFarmList", listFavoriteFarmSingleTargets)
        .with("coupleFarmList", listFavoriteFarmCoupleTargets)
        .refusal(1, T::_("FarmRightGUI#notFind"), returnToOwnFarm)
        .refusal(2, T::_("FarmRightGUI#notRegister"))
        .otherwise(T::_("FarmRightGUI#unRegisterError"))
        .whenRefused(bind(&FavoriteRemovals::clear))
        .send(bind(&FavoriteRemovals::getRequestFavoriteFarmUnRegister));
}

void FavoriteRemovals::getRequestFavoriteFarmUnRegister(const Json& reply) {
    clear();
    showMessage(T::_("FarmRightGUI#favoriteUnRegister"));
    // Goes by the farms the server lists as removed, not by the marks, which are already cleared
    // here.
    for (const Json& removed : reply["value"]) {
        if (!isShownFarm(removed["is_couple"].asInt(0) == 1, removed["id"].asInt(0))) continue;
        farm_.isFavoriteFarm = false;
        farm_.rightGUI->setFavoriteFarmIcon();
    }
}

bool FavoriteRemovals::isShownFarm(bool couple, int id) const {
    // The player's own couple farm is excluded even when the index matches.
    if (couple) return farm_.kind() == FarmType::Couple && !farm_.isOwnFarm() && id == farm_.farmOwnerCouple.coupleIdx;
    return farm_.kind() == FarmType::Friend && id == farm_.userData.id;
}

void FavoriteRemovals::clear() {
    listFavoriteFarmSingleTargets.clear();
    listFavoriteFarmCoupleTargets.clear();
}

} // namespace grelo
