/*
 * Sells the next step of friend slots. `offer` keeps the server's offer and works out the gain and
 * whether gold is short, and only then opens the popup, because `InitView` and `OnBuy` read those
 * members. From the same flag the yes button either leads to the gold shop or sends the purchase,
 * whose reply closes the popup and hands over to the host.
 */
#include "game/friends/slots/friend_num_add_popup.h"

#include "game/core/define_names.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/scene_switch.h"

namespace grelo {

FriendNumAddPopup::FriendNumAddPopup(Host host)
    : Popup({.size = {0.6f, 0.88291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

void FriendNumAddPopup::offer(const std::optional<FriendSpace>& space) {
    // An offer whose cap is 0 or less counts as no offer.
    if (!space || space->cap <= 0) return refuse(T::_("FriendList#1674"));
    space_ = *space;
    // The offer carries the new total, not the gain: a cap of 60 against a current 50 gives 10.
    addNum_ = space_.cap - AppFunc::getUserData().m_friendStatus.friend_cap;
    // Gold equal to the price is enough: 500 for a price of 500 is not short.
    goldShort_ = AppFunc::getUserData().m_user.gold < static_cast<std::int64_t>(space_.price);
    open();
}

void FriendNumAddPopup::InitView(const View& view) {
    const std::string gold = AppDefine::GOLD_NAME();
    const float width = 0.95f * view.width();
    view.picture("title", "parts_139_2").at(0.5f, 0.9f);
    view.text("explain0", T::_("FriendNumAddPopup#221"), 50)
        .at(0.5f, 0.85f, Anchor::UpperCenter)
        .spaced(1.2f)
        .wrapped(width)
        .ChangeText(T::_("FriendList#1593", AppDefine::LEVEL_MARRIAGE_NAME(), gold));
    view.picture("slotEmblem", "friend_slots").at(0.5f, 0.47f);
    view.text("explain1", T::_("FriendNumAddPopup#235", gold), 50)
        .at(0.5f, 0.35f, Anchor::UpperCenter)
        .spaced(1.2f)
        .wrapped(width)
        .ChangeText(T::_("FriendList#1610", addNum_, gold, space_.price));
    // The last line and the yes button's sound both follow `goldShort_`, so they match what
    // `OnBuy` will do.
    view.text("explain2", T::_("FriendNumAddPopup#247"), 50)
        .at(0.5f, 0.29f, Anchor::UpperCenter)
        .spaced(1.2f)
        .wrapped(width)
        .ChangeText(goldShort_ ? T::_("FriendList#1635", gold) : T::_("FriendList#1611", addNum_));
    view.button("yesBtn", "button_022", bind(&FriendNumAddPopup::OnBuy))
        .at(0.75f, 0.12f)
        .sound(goldShort_ ? Sound("tap") : Sound("ok"));
    view.button("endBtn", "button_023", bind([this] {
                    hideMessage();
                    Hide();
                }))
        .at(0.25f, 0.12f)
        .sound("back");
}

void FriendNumAddPopup::OnBuy() {
    if (goldShort_) return goToGoldShop();
    // A refusal closes the popup and enters the "Friend" scene again instead of returning to this
    // offer.
    command("friend.upgrade_space")
        .refusal(1, T::_("FriendNumAddPopup#501"))
        .refusal(2, T::_("FriendNumAddPopup#504", AppDefine::GOLD_NAME()))
        .otherwise(T::_("FriendNumAddPopup#507"))
        .afterRefusal(bind([this] {
            Hide();
            CommonFunc::changeScene("Friend");
        }))
        .send(bind(&FriendNumAddPopup::getRequestAddFriendSpace));
}

void FriendNumAddPopup::getRequestAddFriendSpace(const Json& reply) {
    Hide();
    // The number announced is the gain worked out in `offer`, not one read from the reply.
    showMessage(T::_("FriendNumAddPopup#474", addNum_));
    playReturnWin(reply);
    host_.afterPurchase();
}

} // namespace grelo
