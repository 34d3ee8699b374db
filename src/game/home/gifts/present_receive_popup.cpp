/*
 * Shows a single present and receives it on Yes. setItem copies the present, and its sender if
 * there is a record, before the view is built from them. The reply either leaves the present in
 * the box, when `over` is set, or removes it, opens the thank-you for a present from a user,
 * refreshes the tab and starts queued staging.
 */
#include "game/home/gifts/present_receive_popup.h"

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/gifts/receive_epilogue.h"
#include "game/home/gifts/received_item.h"
#include "game/home/items/sale_lines.h"
#include "game/net/command.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {

PresentReceivePopup::PresentReceivePopup(WarehouseLink& warehouse, GiftPopups& popups)
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse),
      popups_(popups) {}

void PresentReceivePopup::setItem(int index, int ouid) {
    // `index` is a place in the local list, which shifts as presents are removed. The copy keeps
    // the right present until the reply is in.
    userGift_ = at(AppFunc::getUserData().m_gift, static_cast<std::size_t>(index));
    ouid_ = ouid;
    // The pop-up is reused, so the sender of the present shown before must not linger.
    userData_.reset();
    if (ouid_ != -1) {
        // `ouid` only tells whether there is a sender; the match goes by the present's own
        // sendUId. If no sender matches, userData_ stays empty, and the thank-you then has no
        // present to offer back.
        for (const FriendUser& sender : warehouse_.presentSenders()) {
            if (sender.user_id != userGift_.sendUId) continue;
            userData_ = FriendUser{.user_id = sender.user_id, .name = sender.name, .sex = sender.sex};
            userData_->present_dttm = sender.present_dttm;
            userData_->presentStatus = sender.presentStatus;
            break;
        }
    }
    open();
}

void PresentReceivePopup::InitView(const View& view) {
    addReceivedItem(
        view, userGift_.kind, userGift_.itemId, userGift_.num, nameWithRankWord(userGift_.kind, userGift_.itemId),
        userGift_.explain,
        {.name = "myHomeWarehouseMove#226", .count = "myHomeWarehouseMove#254", .words = "myHomeWarehouseMove#283"});
    view.text("explainObj", T::_("myHomeWarehouseMove#296"), 44).at(0.5f, 0.35f, Anchor::UpperCenter);
    // The line about the remaining interval needs a sender record, so a present without one never
    // shows it.
    const bool waits =
        userData_ && !AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE && userData_->presentStatus == 0;
    if (waits) {
        view.text("presentIntervalTime",
                  T::_("myHomeWarehouseMove#457", CommonFunc::getPresentIntervalTime(userData_->present_dttm)), 44)
            .colored(Palette::red)
            .fitted(0.9f * view.width())
            .at(0.5f, 0.26f);
    }
    view.yesNo(0.15f, bind(&PresentReceivePopup::OnYes), bind(&Popup::Hide));
}

void PresentReceivePopup::OnYes() {
    // Kept for the `over` reply, which relists at this page without working out a new one.
    page_ = warehouse_.pageNum();
    CommonFunc::loadScreenIndicator(true);
    // The server knows the present by its idx, not by its place in the list.
    command("present.receive", {{"idx", std::to_string(userGift_.idx)}})
        .otherwise(T::_("myHomeWarehouseMove#747"), bind(&PresentReceivePopup::refetch))
        .send(bind(&PresentReceivePopup::getRequestMoveItem));
}

void PresentReceivePopup::getRequestMoveItem(const Json& reply) {
    Hide();
    // Nothing was received, so the present stays in the local list, and neither the thank-you nor
    // the staging follows.
    if (reply["over"].asBool(false))
        return showError(T::_("myHomeWarehouseMove#724"), bind(&PresentReceivePopup::relist));
    // The page may move back: receiving the only present on the last page leads to the page before
    // it.
    page_ = removePresents(warehouse_, {userGift_.idx});
    showMessage(T::_("myHomeWarehouseMove#698", AppDefine::PRESENT_NAME()));
    if (ouid_ != -1) popups_.myWarePresentReply->setInfo(userGift_, userData_);
    refreshGiftTab(warehouse_, page_);
    startQueuedStaging();
}

void PresentReceivePopup::relist() {
    refreshGiftTab(warehouse_, page_);
}

void PresentReceivePopup::refetch() {
    Hide();
    warehouse_.reloadPresents(0);
}

} // namespace grelo
