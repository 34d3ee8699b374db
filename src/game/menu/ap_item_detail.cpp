/*
 * Shows one recovery item and lets the player choose how many to use. openFor sets the item and
 * the held count, and InitView then builds either a chooser or, when AP is already full, a notice.
 * The stepper drives the chooser's texts, and Yes sends its count to the server. Success and
 * refusal both close this window and the item list; success also reports the use and tells the
 * menu.
 */
#include "game/menu/ap_item_detail.h"

#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/menu/ap_item_list.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/kit/stepper.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using AppFunc::player;

std::string countText(const AppItem& item, int count) {
    return CommonFunc::getItemNum(ItemKind::Item, count, item.id);
}

} // namespace

ShortMenuApRecItemDetail::ShortMenuApRecItemDetail(ShortMenuMain& menu)
    : Popup({.size = {0.40375f, 0.87291f},
             .frame = "window_002_0",
             .layer = LayerName::ShortMenu,
             .depth = 4,
             .entrance = Entrance::InPlace}),
      parentBase_(menu) {}

void ShortMenuApRecItemDetail::openFor(int itemId, int held) {
    // Item and count are set before opening because InitView reads both. The held count also caps
    // the chooser.
    item_ = AppFunc::getGameData().getItemData(itemId);
    itemNum_ = held;
    open();
}

void ShortMenuApRecItemDetail::InitView(const View& view) {
    buildItem(view);
    // AP at or above its maximum leads to the notice, from which nothing can be sent.
    if (player().ap < player().apMax) {
        buildChooser(view);
    } else {
        buildApFull(view);
    }
}

void ShortMenuApRecItemDetail::buildItem(const View& view) {
    // The message is only the first filling; ChangeText replaces it with the item's name. The
    // explanation below is filled in the same way.
    view.text("nameObj", T::_("ShortMenuApRecItemDetail#225"), 46)
        .bold()
        .fitted(view.width() * 0.85f)
        .at(0.5f, 0.95f, Anchor::UpperCenter)
        .ChangeText(item_.name);
    auto& frame = view.picture("frame", "parts_182").sized(124, 124).at(0.25f, 0.72f);
    view.item("imgObj", ItemKind::Item, item_.id, TextureSizeKind::M).sized(112, 112).on(frame);
    // The count stands on its label's line, as a held count does on every screen.
    auto& itemTitle = view.text("itemTitle", T::_("ShortMenuApRecItemDetail#Held", AppDefine::POSSESS_NAME()), 42)
                          .at(0.45f, 0.88f, Anchor::UpperLeft);
    view.text("itemNumObj", countText(item_, itemNum_), 42).bold().rightOf(itemTitle);
    view.text("itemExplaObj", T::_("ShortMenuApRecItemDetail#280"), 42)
        .wrapped(view.width() * 0.45f)
        .at(0.45f, 0.77f, Anchor::UpperLeft)
        .ChangeText(T::_("ShortMenuApRecItemDetail#471", item_.explanation));
}

void ShortMenuApRecItemDetail::buildChooser(const View& view) {
    view.text("explainObj", T::_("ShortMenuApRecItemDetail#292"), 42).at(0.5f, 0.55f, Anchor::UpperCenter);
    // Weighed as the warehouse's use pop-up weighs them.
    useNumObj_ = view.text("useNumObj", "", 44).bold().at(0.5f, 0.45f);
    totalRecoverObj_ =
        view.text("totalRecoverObj", "", 44).bold().colored(Palette::green).at(0.5f, 0.40f, Anchor::UpperCenter);
    // Starts hidden; onBtnArrow decides whether it shows after a change of count.
    cautionRecoverText_ = view.text("cautionRecoverText", T::_("ShortMenuApRecItemDetail#328"), 44)
                              .colored(Palette::red)
                              .at(0.5f, 0.35f, Anchor::UpperCenter)
                              .hidden();
    view.text("explainUseObj", T::_("ShortMenuApRecItemDetail#354"), 44).at(0.5f, 0.25f, Anchor::UpperCenter);
    view.yesNo(0.12f, bind(&ShortMenuApRecItemDetail::OnYes), bind(&Popup::Hide));

    // What a single item restores, kept as a fraction for working out the limit. The maximum AP
    // goes in as well, since the amount can depend on it.
    const float each = CommonFunc::getItemRecoverFloatNum(item_, 1, player().apMax);
    // The smaller of what the player's AP calls for and what is held: if five would be of use but
    // three are held, the limit is 3.
    useNumMax_ = std::min(CommonFunc::getItemRecoverUseMaxNum(player().apMax, player().ap, each), itemNum_);
    useNum_ =
        view.add<Stepper>("useNum", Vec2(0.2f, 0.45f), Vec2(0.8f, 0.45f), bind(&ShortMenuApRecItemDetail::onBtnArrow));
    // The range keeps the count at 1 or more and within the limit, and OnYes sends the value as it
    // stands.
    useNum_->setRange(1, useNumMax_);
    // The total is worked out for the whole count at once rather than by multiplying the single
    // item's fraction. The texts are first filled here, from the stepper's starting value.
    const int recovered = CommonFunc::getItemRecoverNum(item_, useNum_->value(), player().apMax);
    useNumObj_->ChangeText(T::_("ShortMenuApRecItemDetail#476", countText(item_, useNum_->value())));
    totalRecoverObj_->ChangeText(T::_("ShortMenuApRecItemDetail#480", AppDefine::AP_NAME(), recovered));
}

// The stepper and the chooser's texts are not built on this path, so nothing here may lead to
// onBtnArrow or OnYes.
void ShortMenuApRecItemDetail::buildApFull(const View& view) {
    view.text("explainNoneUseObj", T::_("ShortMenuApRecItemDetail#342"), 44)
        .colored(Palette::red)
        .at(0.5f, 0.40f, Anchor::UpperCenter)
        .ChangeText(T::_("ShortMenuApRecItemDetail#518"));
    view.button("noBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
}

void ShortMenuApRecItemDetail::onBtnArrow() {
    // A changed count has wordings of its own.
    const int recovered = CommonFunc::getItemRecoverNum(item_, useNum_->value(), player().apMax);
    useNumObj_->ChangeText(T::_("ShortMenuApRecItemDetail#738", countText(item_, useNum_->value())));
    totalRecoverObj_->ChangeText(T::_("ShortMenuApRecItemDetail#741", AppDefine::AP_NAME(), recovered));
    // The caution appears only at the top of the range: with a limit of 3 it is hidden at 1 and 2
    // and shown at 3. Stepping back down hides it again.
    cautionRecoverText_->show(useNum_->value() >= useNumMax_);
}

void ShortMenuApRecItemDetail::OnYes() {
    // Codes 1 and 2 have messages of their own, and any other refusal gets the general one. Each
    // of them ends in endRecovery.
    command("user.use_item", {{"item", item_.id}, {"num", useNum_->value()}})
        .refusal(1, T::_("ShortMenuApRecItemDetail#880"))
        .refusal(2, T::_("ShortMenuApRecItemDetail#884", AppDefine::AP_NAME()))
        .otherwise(T::_("ShortMenuApRecItemDetail#887"))
        .afterRefusal(bind(&ShortMenuApRecItemDetail::endRecovery))
        .send(bind(&ShortMenuApRecItemDetail::getRequestItemRecover));
}

void ShortMenuApRecItemDetail::getRequestItemRecover(const Json& reply) {
    // The server's count is the one reported; if the reply has none, the requested count takes its
    // place. It is read before endRecovery hides the window with the stepper.
    const int used = reply["used"].asInt(useNum_->value());
    playSE("recover");
    endRecovery();
    showMessage(T::_("ShortMenuApRecItemDetail#848", item_.name, countText(item_, used)));
    // Told last, once both windows have been asked to close and the message has been given.
    parentBase_.itemUsed();
}

// Shared by refusal and success, so the player does not come back to the list after either.
void ShortMenuApRecItemDetail::endRecovery() {
    Hide();
    parentBase_.shortMenuApRecItemList->close();
}

} // namespace grelo
