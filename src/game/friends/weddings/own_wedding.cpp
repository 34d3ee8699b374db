/*
 * Takes the player from the notice of their own wedding to the wedding show. attendOwnWedding
 * sends the request, and the reply handler works out the cast, stores it with the rewards in the
 * shared game data and then changes to the friend scene. All of it has to be stored before that
 * change, as the scene change itself passes nothing on.
 */
#include "game/friends/weddings/own_wedding.h"

#include "game/core/text.h"
#include "game/couple/wedding/propose_show.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/items.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

void getRequestFriendAttendWedding(const Json& reply) {
    AppGameData& game = AppFunc::getGameData();
    UserStatus& player = AppFunc::getUserData().m_user;
    std::vector<SimpleUserData> users;
    if (const Json rows = reply["users"]) setSimpleUserData(users, rows);
    // A reply without "users" leaves the list empty and ends in the same error. The check comes
    // before the first write, so the shared data is then untouched.
    const auto cast = weddingCast(users, player);
    // Without a spouse there is nobody to marry on the show.
    if (!cast) return showError(T::_("FriendList#2831"), [] { CommonFunc::changeScene("Title"); });

    // Emptied even when the reply has no "items", so that nothing from an earlier reply is left
    // over.
    game.m_proposeItems.clear();
    if (const Json items = reply["items"]) setItemInfo(game.m_proposeItems, items);
    game.m_klevelInfo.clear();
    if (const Json levelUp = reply["klevelup"]) setKLevelUpInfo(game.m_klevelInfo, levelUp);
    appManager().snsInfo = {};
    if (const Json text = reply["sns_text"]) appManager().snsInfo.postText = text.asText("");

    UserStatus spouse;
    spouse.id = cast->spouse.userId;
    spouse.name = cast->spouse.name;
    spouse.sex = cast->spouse.sex;
    player.partnerUserId = spouse.id;
    game.m_proposePart = cast->playerPart;
    game.m_propUserStatus = spouse;
    game.m_propUserAvatar = cast->spouse.wearAvatar.clone();
    game.m_friendKind = FriendKind::ProposeShow;
    CommonFunc::changeScene("Friend");
}

} // namespace

std::optional<WeddingCast> weddingCast(const std::vector<SimpleUserData>& users, const UserStatus& player) {
    const auto spouse =
        std::ranges::find_if(users, [&player](const SimpleUserData& u) { return u.userId != player.id; });
    if (spouse == users.end()) return std::nullopt;
    WeddingCast cast{.spouse = *spouse};
    // The player is the wife only if the sexes differ and the player is not the man. A woman
    // marrying a man gets Wife; of two women, the player keeps the default, Husband.
    if (player.sex != spouse->sex && player.sex != SexEnum::Man) cast.playerPart = PartEnum::Wife;
    return cast;
}

void attendOwnWedding(const FriendWedding& wedding) {
    ProposeShow::readAhead();
    command("friend.attend_wedding", {{"couple", wedding.couple_idx}, {"invit", 126}})
        .refusal(1, T::_("FriendList#2822"))
        .refusal(2, T::_("FriendList#2825"))
        .refusal(3, T::_("FriendList#2828"))
        .otherwise(T::_("FriendList#2831"))
        .afterRefusal([] { CommonFunc::changeScene("Title"); })
        .send(getRequestFriendAttendWedding);
}

} // namespace grelo
