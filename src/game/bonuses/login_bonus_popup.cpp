/*
 * Keeps a login record while its pop-up is open and lays an animated stamp over today's reward
 * once the window has arrived. show() drops the earlier reward registration before open(), so
 * onOpened() does nothing unless stampOnArrival() has been called again since. The text helper
 * works on the record alone, apart from the pop-up.
 */
#include "game/bonuses/login_bonus_popup.h"

#include "engine/io/strings.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

std::string rewardText(const std::vector<ItemInfo>& items, const char* andMoreKey) {
    // With no items the placeholder is replaced by nothing, so it disappears from the campaign
    // text.
    if (items.empty()) return {};
    const std::string first = CommonFunc::setLoginBonusItemText(items.front());
    return items.size() > 1 ? T::_(andMoreKey, first) : first;
}

} // namespace

void fillRewardTexts(LoginBonusInfo& record, const char* thisMoreKey, const char* nextMoreKey) {
    record.text = replaceAll(record.text, "__TI__", rewardText(record.thisItems, thisMoreKey));
    record.text = replaceAll(record.text, "__NI__", rewardText(record.nextItems, nextMoreKey));
}

void LoginBonusPopup::show(LoginBonusInfo record) {
    login = std::move(record);
    today_ = {};
    open();
    playSE("present");
}

GUI3DTextureBase& LoginBonusPopup::addReward(const View& cell, ItemKind kind, int id, float side) {
    auto& reward = cell.picture("item", "item_m").sized(side, side);
    reward.setItemImageTexture("", kind, id, TextureSizeKind::S);
    return reward;
}

void LoginBonusPopup::addStamp(const View& cell, std::string_view picture, const Widget& reward, float side) {
    cell.picture("stamp", picture).sized(side, side).on(reward);
}

void LoginBonusPopup::onOpened() {
    if (!today_) return;
    const View place = today_->inside();
    auto& stampEffect = AnimControl::InstantiateAnimation(PathDefine::ANIM_STAMP, place.node());
    stampEffect.node().name = "stampEffect";
    // The side is converted by place.height() / today_->height() and then divided by the stamp's
    // own 130. With equal heights, a side of 195 gives a scale of 1.5.
    place.adopt(stampEffect.node()).scale = Vec2(todaySide_ / today_->height() * place.height() / stampSide);
    stampEffect.Play(0, 0, 0, 1);
}

} // namespace grelo
