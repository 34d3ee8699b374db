/*
 * Chooses the one notice to show next and wires up its closing. The sources are tried in a fixed
 * order, and the first that holds something opens its pop-up and ends the call. The divorce and
 * the level-up wait in the shared stores, while the rest wait in `pending`, which the scene fills
 * before it asks. A caller goes on by asking again from `onClosed`, until the answer is false. The
 * divorce leaves that chain, because its confirmation changes the scene.
 */
#include "game/friends/arrivals/check_friend_popup.h"

#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/couple/divorce_notices.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/weddings/friend_bless.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"

namespace grelo {

CheckFriendPopup::CheckFriendPopup(Host host)
    : host_(std::move(host)),
      divorceEnacted_(node().spawn<DivorceEnacted>("DivorceEnacted")),
      friendBless_(node().spawn<FriendBless>("FriendBless")),
      marriageLevelUpPop_(node().spawn<MarriageLevelUpPop>("MarriageLevelUpPop")) {}

// True means that a notice was opened or its request sent, so the caller must wait. `onClosed` is
// passed on by each branch except the divorce.
bool CheckFriendPopup::checkMyPagePopup(Action onClosed) {
    // -1 stands for no divorce. The index is reset only by the successful confirmation, so a
    // refused request leaves it set.
    if (AppFunc::getUserData().m_divorce.coupleIdx != -1) {
        // It ends the visit: its confirmation leaves the scene.
        setDivorceApproval();
        return true;
    }
    // The slot is emptied before the pop-up opens, so a new call from `onClosed` finds the next
    // notice and not this one again.
    if (const auto wedding = std::exchange(pending.wedding, std::nullopt)) {
        friendBless_->setInfo(wedding->couple_idx, wedding->name_0, wedding->name_1);
        friendBless_->afterClose = std::move(onClosed);
        friendBless_->open();
        return true;
    }
    if (AppFunc::getGameData().m_klevelInfo.klevel >= 1) {
        // The pop-up plays its own sound.
        marriageLevelUpPop_->show(std::move(onClosed));
        return true;
    }
    // The exchange runs before the test of the callback. Without `openAdvice` the advice is
    // therefore dropped, and the check falls through to the suggestion.
    if (const auto advice = std::exchange(pending.advice, std::nullopt); advice && host_.openAdvice) {
        host_.openAdvice(*advice, std::move(onClosed));
        return true;
    }
    if (pending.suggestionId != -1) {
        if (!host_.openSuggestion) {
            pending.suggestionId = -1;
            // The id is -1 by now, so this repeated call cannot come back here.
            return checkMyPagePopup(std::move(onClosed));
        }
        setFriendApplyPopup(std::move(onClosed));
        return true;
    }
    return false;
}

// `onClosed` goes to both outcomes: the failure message and the reply handler, which passes it on
// to the suggestion pop-up.
void CheckFriendPopup::setFriendApplyPopup(Action onClosed) {
    const int user = std::exchange(pending.suggestionId, -1);
    // A profile that cannot be had skips the suggestion: the scene must not start again on the same one.
    command("user.get_profile", {{"tuid", user}})
        .otherwise(T::_("CheckFriendPopup#424"), onClosed)
        .send(bind(&CheckFriendPopup::getRequestOUserData, onClosed));
}

void CheckFriendPopup::getRequestOUserData(Action onClosed, const Json& reply) {
    UserStatus user;
    setUserProfile(user, reply["profile"]);
    // For another user with `birthPublic` 0, a date of at most five units lacks its year and gets
    // one put in front: "04-15" becomes "1988-04-15".
    if (user.id != AppFunc::getUserData().m_user.id && user.birthPublic == 0 && utf16Length(user.birthDttm) <= 5) {
        user.birthDttm = "1988-" + user.birthDttm;
    }
    UserWearAvatar outfit;
    if (const Json block = reply["avatar"]) setWearAvatar(outfit, block);
    // The callback needs no test here, since `checkMyPagePopup` tests it before the request is
    // sent.
    host_.openSuggestion(user, outfit, std::move(onClosed));
}

void CheckFriendPopup::setDivorceApproval() {
    const DivorceInfo& divorce = AppFunc::getUserData().m_divorce;
    divorceEnacted_->show(divorce.compensation);
    // The notice's button has played its sound already.
    divorceEnacted_->afterClose = bind([this] {
        command("couple.confirm_divorce", {{"couple", AppFunc::getUserData().m_divorce.coupleIdx}})
            .refusal(1, T::_("CheckFriendPopup#355"))
            .refusal(2, T::_("CheckFriendPopup#358"))
            .otherwise(T::_("CheckFriendPopup#361"))
            .afterRefusal(goTo("Friend"))
            .send(bind(&CheckFriendPopup::getRequestCoupleDivorceConfirm));
    });
}

// Runs after the notice has closed, and still reads the button chosen from it. Both ways out leave
// the scene, so the index is cleared first.
void CheckFriendPopup::getRequestCoupleDivorceConfirm(const Json&) {
    AppFunc::getUserData().m_divorce.coupleIdx = -1;
    AppGameData& game = AppFunc::getGameData();
    if (divorceEnacted_->choice() == DivorceEnacted::Choice::FriendSearch) {
        game.m_friendSerachDefaultSearchFlag = true;
        game.m_friendKind = FriendKind::Search;
        return CommonFunc::changeScene("Friend");
    }
    game.m_bbsSearchGenre = 0;
    goToBoard(BBSKind::All, AppFunc::getUserData().m_user.id);
}

} // namespace grelo
