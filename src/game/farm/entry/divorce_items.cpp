// The entry items of a divorce. Every way out of them leaves the scene.

#include "game/core/text.h"
#include "game/couple/divorce_notices.h"
#include "game/couple/pending_divorce_popup.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo::EntryItems {
namespace {

// The item counts as pending for as long as the user data holds a request date. Nothing in this
// presenter empties that date, so the presenter must not simply return to the checks.
bool isDivorcePending(const EntryHost&) {
    return !AppFunc::getUserData().m_user.divorceDttm.empty();
}

/// The couple's farm is closed until the request is withdrawn.
Task setCoupleDivorce(EntryHost& farm) {
    const UserStatus& player = AppFunc::getUserData().m_user;
    // The id stored with the request decides the window. If it is the player's own id, the player
    // asked for the divorce and sees the apply window; with another id, the player sees the invite
    // window.
    const auto& popup =
        player.divorceUserId == player.id ? farm.windows().divorceApplyConfirm : farm.windows().divorceInviteRequest;
    farm.showBars(false);
    popup->show(player.divorceDttm, [] { goToOwnFarm(FarmType::Single); });
    // The request is still pending here, so the task stops and leaves the way out to the pop-up's
    // callback.
    co_await stopTask();
}

bool isDivorceEnacted(const EntryHost&) {
    return AppFunc::getUserData().m_divorce.coupleIdx != -1;
}

void goToFriendSearch() {
    AppGameData& game = AppFunc::getGameData();
    game.m_friendSerachDefaultSearchFlag = true;
    game.m_friendKind = FriendKind::Search;
    CommonFunc::changeScene("Friend");
}

void goToCommonBoard() {
    AppFunc::getGameData().m_bbsSearchGenre = 0;
    goToBoard(BBSKind::All, AppFunc::getUserData().m_user.id);
}

Task setDivorceApproval(EntryHost& farm) {
    AppUserData& user = AppFunc::getUserData();
    DivorceEnacted& notice = *farm.windows().divorceEnacted;
    playSE("back");
    // The notice has to be open before presentPopup, which just waits for it to close.
    notice.show(user.m_divorce.compensation);
    co_await presentPopup(farm, notice);

    playSE("back");
    const Json reply = co_await itemCommand(divorceApproval, "couple.confirm_divorce")
                           .with("couple", user.m_divorce.coupleIdx)
                           .refusal(1, T::_("CheckFarmPopup#1955"))
                           .refusal(2, T::_("CheckFarmPopup#1958"))
                           .otherwise(T::_("CheckFarmPopup#1961"));
    if (const Json block = reply["levelup"]) setUserLevelUp(user.m_user, block);
    // The command above has already used the index. Setting it to -1 makes isDivorceEnacted false,
    // so the approval is not presented again.
    user.m_divorce.coupleIdx = -1;
    if (notice.choice() == DivorceEnacted::Choice::FriendSearch) {
        goToFriendSearch();
    } else {
        goToCommonBoard();
    }
    // The scene change is under way, so no further entry check may start.
    co_await stopTask();
}

} // namespace

const EntryItem pendingDivorce{isDivorcePending, setCoupleDivorce};
const EntryItem divorceApproval{isDivorceEnacted, setDivorceApproval};

} // namespace grelo::EntryItems
