/*
 * Asks whether to send a present back and, on yes, closes itself and opens the present chooser for
 * that friend. setInfo copies the gift and the friend, and InitView draws from those copies. OnYes
 * leaves in the shared game data what the present screen needs, then either hands over at once or
 * first offers a present inside the interval. The chooser is opened from onClosed, not from the
 * button, and `present_` carries the decision between the two.
 */
#include "game/home/gifts/return_gift_popup.h"

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/home_screen.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// The present screen's tab for what was received.
WarehouseKind tabFor(ItemKind kind) {
    // Kinds without a tab of their own fall to Crop, so a new ItemKind lands there until it gets a
    // case.
    switch (kind) {
    case ItemKind::Object: return WarehouseKind::Object;
    case ItemKind::Avatar: return WarehouseKind::Avatar;
    case ItemKind::Item: return WarehouseKind::Item;
    case ItemKind::Interior: return WarehouseKind::Interior;
    default: return WarehouseKind::Crop;
    }
}

/// The offer counts the minute under way on top, even at the interval's very start.
std::int64_t minutesLeft(std::string_view lastPresent) {
    const DateTime next = CommonFunc::setDateTime(lastPresent).addSeconds(AppDefine::tunables().PRESENT_INTERVAL_TIME);
    // With an interval of 3600 seconds and a present sent this very second, 60 minutes remain and
    // 61 is returned; with 90 seconds left it is 2.
    return (next - CommonFunc::getServerRequestTime()).totalMinutes() + 1;
}

} // namespace

ReturnGiftPopup::ReturnGiftPopup(WarehouseLink& warehouse, GiftPopups& popups)
    : Popup({.size = {0.50375f, 0.80291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse),
      popups_(popups) {}

void ReturnGiftPopup::setInfo(const UserGift& userGift, const FriendUser& friendUser) {
    userGift_ = userGift;
    friendUser_ = friendUser;
    // Cleared on each opening, so that a plain close never opens the present screen.
    present_ = false;
    // Set before the window opens, so that the present screen goes back to the warehouse and not
    // to a profile opened earlier.
    popups_.home->sceneNum = HomeScreen::SceneNum::WAREHOUSE;
    open();
}

void ReturnGiftPopup::InitView(const View& view) {
    view.text("explainObj", T::_("myHomeWarehouseReturnGift#528", friendUser_.name), 50)
        .spaced(1.2f)
        .wrapped(0.88f * view.width())
        .at(0.5f, 0.9f, Anchor::UpperCenter);
    // Both pictures are squares measured by the view's height: at a height of 800 a side is 200,
    // and the item inside its frame is 170.
    const float side = 0.25f * view.height();
    auto& plate = view.picture("userFaceBG", "parts_017").sized(side, side).at(0.32f, 0.52f);
    auto& face = view.picture("userFace", "null").sized(side, side).on(plate);
    showFace(plate, face, friendUser_.user_id, friendUser_.sex, freshPictureVersion());
    auto& frame = view.picture("frame", "parts_182").sized(side, side).at(0.68f, 0.52f);
    auto& picture = view.item("imgObj", userGift_.kind, userGift_.itemId).sized(0.85f * side, 0.85f * side).on(frame);
    CommonFunc::setObjectEffectImageIcon(userGift_.itemId, EventKind::ObjectHarvest, userGift_.kind, picture,
                                         "button_up_001_0");
    CommonFunc::setObjectEffectImageIcon(userGift_.itemId, EventKind::ObjectFAH, userGift_.kind, picture,
                                         "button_stat_000_0");
    auto buttons = view.yesNo(0.18f, bind(&ReturnGiftPopup::OnYes), bind(&Popup::Hide));
    // yesNo gives both buttons their height; these two lines then put yes on the right and no on
    // the left.
    buttons.yesBtn->at(0.7f, 0.18f);
    buttons.noBtn->at(0.3f, 0.18f);
}

void ReturnGiftPopup::OnYes() {
    auto& next = AppFunc::getGameData();
    // With this setting on, the interval is not looked at: the present screen gets the tab of the
    // received item, and the friend's status and time are not passed on.
    if (next.m_constData.PRESENT_TICKET_SPEC_ENABLE) {
        playSE("tap");
        next.m_warehouseKind = tabFor(userGift_.kind);
        return handOver();
    }
    // Written before the status is tested, because the present screen can follow on both ways
    // below, directly or through the offer.
    next.m_friendPresentStatus = friendUser_.presentStatus;
    next.m_presentInterValTime = friendUser_.present_dttm;
    if (friendUser_.presentStatus != 0) {
        playSE("tap");
        return handOver();
    }

    // On white, as every screen says that the present interval still runs.
    using namespace AppDefine;
    playSE("error");
    showMessage(T::_("myHomeWarehouseReturnGift#406", PRESENT_NAME(),
                     CommonFunc::changeSecondToHMSTime(tunables().PRESENT_INTERVAL_TIME),
                     minutesLeft(friendUser_.present_dttm)));
    // This window stays open behind the offer. Its yes runs handOver, which closes this one and
    // goes on as if the interval were over; without that yes, `present_` stays false.
    popups_.presentIntervalSend->offer(bind(&ReturnGiftPopup::handOver));
}

void ReturnGiftPopup::handOver() {
    // Must be set before Hide, since onClosed reads it to tell this closing from the no button's.
    present_ = true;
    Hide();
}

void ReturnGiftPopup::onClosed() {
    // Reads and clears the flag in one step, so one yes opens the present screen once.
    if (!std::exchange(present_, false)) return;
    CommonFunc::loadScreenIndicator(true);
    warehouse_.hide();
    popups_.home->openers.presentSend(friendUser_.user_id);
}

} // namespace grelo
