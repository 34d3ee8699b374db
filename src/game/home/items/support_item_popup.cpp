/*
 * Shows one support item and lets the player use or sell a chosen number of it. setItem and
 * setSaleItem store the item, the held count and the mode before they call open(), and InitView
 * then draws the use or the sale body from those fields. The stepper's callback rewrites the two
 * text lines, and OnYes sends the command of the mode with the stepper's value. Both reply
 * handlers and the refusal hook end in endWithReload, which closes the pop-up and has the
 * warehouse fetch its items again. Gacha and present tickets given to setItem change the scene
 * instead.
 */
#include "game/home/items/support_item_popup.h"

#include <algorithm>

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/home/items/sale_lines.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/stepper.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace AppDefine;

/// The gachas whose tickets open the gacha scene on its first category.
constexpr int firstCategoryGachas[] = {288, 618, 1000, 1002, 2000};

std::string countOf(const AppItem& item, int count) {
    return CommonFunc::getItemNum(ItemKind::Item, count, item.id);
}

} // namespace

// hidesMenu works together with menuReturns(), which answers false once leaveFor has marked a
// scene change.
SupportItemPopup::SupportItemPopup(WarehouseLink& warehouse)
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse) {}

// With `itemFlg` false the id is compared with gacha ids and never looked up as an item, so item_
// and itemNum_ keep their old values on that path.
void SupportItemPopup::setItem(int id, int held, bool itemFlg) {
    // The same pop-up serves one item after another, so a mark left by an earlier scene change is
    // cleared first.
    leavingScene_ = false;
    if (!itemFlg) {
        // Gacha 618 is in the list and gives 0, while gacha 5 is not and gives 1. Both values are
        // static, so the gacha scene can still read them when this pop-up is gone.
        ticketId = std::ranges::count(firstCategoryGachas, id) > 0 ? 0 : 1;
        fromWarehouseItem = true;
        return leaveFor("Gacha");
    }
    item_ = AppFunc::getGameData().getItemData(id);
    // The category comes from the item data, so this test has to follow the lookup.
    if (item_.category == ItemCategoryEnum::PresentTicket) return leaveFor("Friend");
    itemNum_ = held;
    // A sale shown earlier leaves this true, and InitView, onBtnArrow and OnYes all branch on it.
    saleFlag_ = false;
    open();
}

// Makes no ticket test, unlike setItem. The price is that of one item and is stored before open(),
// because both buildItem and buildSale print it.
void SupportItemPopup::setSaleItem(int id, int held) {
    leavingScene_ = false;
    item_ = AppFunc::getGameData().getItemData(id);
    itemNum_ = held;
    saleFlag_ = true;
    price_ = CommonFunc::getItemSaleVale(ItemKind::Item, id);
    open();
}

// The mark is set before the scene change is asked for, so that menuReturns() already answers
// false if the pop-up closes on the way.
void SupportItemPopup::leaveFor(const char* scene) {
    leavingScene_ = true;
    CommonFunc::loadScreenIndicator(true);
    CommonFunc::changeScene(scene);
}

// The upper part is common to both modes; only the explanation text and the body below it differ.
void SupportItemPopup::InitView(const View& view) {
    if (saleFlag_) {
        buildItem(view, T::_("myHomeWarehouseItem#667", item_.explanation));
        buildSale(view);
    } else {
        buildItem(view, T::_("myHomeWarehouseItem#507", item_.explanation));
        buildUse(view);
    }
}

// price_ is read only in sale mode, since setItem does not fill it and it may still hold the price
// of an earlier item.
void SupportItemPopup::buildItem(const View& view, const std::string& explanation) {
    view.text("nameObj", orPlaceholder(item_.name, "myHomeWarehouseItem#237"), 46)
        .bold()
        .fitted(0.9f * view.width())
        .at(0.5f, 0.95f, Anchor::UpperCenter);
    // The frame is kept by reference because the item's picture is placed on it.
    auto& frame = view.picture("frame", "parts_182").sized(150, 150).at(0.25f, 0.72f);
    view.item("imgObj", ItemKind::Item, item_.id).sized(130, 130).on(frame);
    if (saleFlag_) {
        // A sale value stands under its label, as in every sale pop-up.
        view.text("itemTitle", T::_("myHomeWarehouseItem#664"), 42).at(0.45f, 0.88f, Anchor::UpperLeft);
        view.text("itemNumObj", T::_("myHomeWarehouseItem#677", price_, MONEY_UNIT()), 42)
            .bold()
            .fitted(0.5f * view.width())
            .at(0.65f, 0.83f, Anchor::UpperCenter);
    } else {
        // A held count stands on its label's line, as on every screen.
        auto& itemTitle = view.text("itemTitle", T::_("myHomeWarehouseItem#Held", POSSESS_NAME()), 42)
                              .at(0.45f, 0.88f, Anchor::UpperLeft);
        view.text("itemNumObj", countOf(item_, itemNum_), 42).bold().rightOf(itemTitle);
    }
    view.text("itemExplaObj", orPlaceholder(explanation, "myHomeWarehouseItem#291"), 42)
        .spaced(1.1f)
        .wrapped(0.45f * view.width())
        .at(0.45f, 0.77f, Anchor::UpperLeft);
}

// An empty string means that the item may be used. Only ApRecover can give one, and only below the
// maximum: 30 of 100 AP passes, while 100 of 100 is refused. hpNow_ and hpMax_ must be filled
// first, as buildUse does.
std::string SupportItemPopup::useRefusal() const {
    using enum ItemCategoryEnum;
    switch (item_.category) {
    case ApRecover: return hpNow_ < hpMax_ ? "" : T::_("myHomeWarehouseItem#560");
    case CropGuard:
    case CropAddGrowth:
    case Scarecrow:
    case FixRank:
    case GrowWorm: return T::_("myHomeWarehouseItem#533") + "\n" + T::_("myHomeWarehouseItem#541");
    case Amulet: return T::_("myHomeWarehouseItem#533") + "\n" + T::_("myHomeWarehouseItem#544");
    default: return T::_("myHomeWarehouseItem#533");
    }
}

// AP is read again on each build, so the refusal and the largest useful count fit the player's
// state at that time.
void SupportItemPopup::buildUse(const View& view) {
    hpMax_ = AppFunc::player().apMax;
    hpNow_ = AppFunc::player().ap;
    // This return leaves the stepper and the text handles unset for this build. That holds because
    // cannotUse adds no Yes button and no stepper, so nothing on show leads to OnYes or
    // onBtnArrow.
    if (const std::string why = useRefusal(); !why.empty()) return cannotUse(view, why);

    view.frame("countBG", "parts_052", view.part({0.5f, 0.42f}, {0.9f, 0.3f}));
    view.text("explainObj", T::_("myHomeWarehouseItem#304"), 42).at(0.5f, 0.55f, Anchor::UpperCenter);
    // The text given here is only a first one; it is replaced below once the count is known.
    useNumObj_ = view.text("useNumObj", T::_("myHomeWarehouseItem#316", POSSESS_NAME()), 44).bold().at(0.5f, 0.45f);
    totalRecoverObj_ =
        view.text("totalRecoverObj", "", 44).bold().colored(Palette::green).at(0.5f, 0.40f, Anchor::UpperCenter);
    // Starts hidden. onBtnArrow decides after each change of the count whether it shows.
    cautionRecoverText_ = view.text("cautionRecoverText", T::_("myHomeWarehouseItem#337"), 44)
                              .colored(Palette::red)
                              .fitted(0.9f * view.width())
                              .at(0.5f, 0.35f, Anchor::UpperCenter)
                              .hidden();
    view.text("explainUseObj", T::_("myHomeWarehouseItem#363"), 44)
        .fitted(0.9f * view.width())
        .at(0.5f, 0.25f, Anchor::UpperCenter);
    view.button("yesBtn", "button_022", bind(&SupportItemPopup::OnYes)).at(0.25f, 0.12f).sound("ok");
    view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.75f, 0.12f).sound("back");

    const float each = CommonFunc::getItemRecoverFloatNum(item_, 1, hpMax_);
    // The stepper's upper end is the smaller of the held count and this number, which counts as at
    // least 1. With 5 held and 3 here the range is 1 to 3, with 2 held it is 1 to 2, and with 0
    // here it is 1 to 1.
    useNumMax_ = CommonFunc::getItemRecoverUseMaxNum(hpMax_, hpNow_, each);
    count_ = view.add<Stepper>("useNum", Vec2(0.2f, 0.45f), Vec2(0.8f, 0.45f), bind(&SupportItemPopup::onBtnArrow));
    // An item that restores nothing still goes one at a time.
    count_->setRange(1, std::min(itemNum_, std::max(1, useNumMax_)));
    // The two texts below are written for the same count of 1, so they agree with the stepper
    // before an arrow is touched.
    count_->setValue(1);
    useNumObj_->ChangeText(T::_("myHomeWarehouseItem#512", countOf(item_, 1)));
    totalRecoverObj_->ChangeText(
        T::_("myHomeWarehouseItem#516", AP_NAME(), CommonFunc::getItemRecoverNum(item_, 1, hpMax_)));
}

// Leaves cautionRecoverText_ alone: the caution of a sale is a fixed text that needs no handle.
void SupportItemPopup::buildSale(const View& view) {
    // Checked before any control is made, so an item marked unsalable gets the reason and a single
    // closing button.
    if (item_.unsalable == 1) return cannotUse(view, T::_("myHomeWarehouseItem#723"));
    view.frame("countBG", "parts_052", view.part({0.5f, 0.41f}, {0.9f, 0.32f}));
    view.text("explainObj", T::_("myHomeWarehouseItem#674"), 42).at(0.5f, 0.55f, Anchor::UpperCenter);
    useNumObj_ = view.text("useNumObj", T::_("myHomeWarehouseItem#316", POSSESS_NAME()), 44)
                     .bold()
                     .fitted(0.5f * view.width())
                     .at(0.5f, 0.45f);
    totalRecoverObj_ = view.text("totalRecoverObj", "", 44)
                           .bold()
                           .colored(Palette::green)
                           .fitted(0.85f * view.width())
                           .at(0.5f, 0.30f, Anchor::UpperCenter);
    view.text("cautionRecoverText", T::_("myHomeWarehouseItem#691"), 44)
        .fitted(0.9f * view.width())
        .at(0.5f, 0.25f, Anchor::UpperCenter);
    view.button("yesBtn", "button_022", bind(&SupportItemPopup::OnYes)).at(0.25f, 0.12f).sound("ok");
    view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.75f, 0.12f).sound("back");
    count_ = view.add<Stepper>("saleNum", Vec2(0.2f, 0.45f), Vec2(0.8f, 0.45f), bind(&SupportItemPopup::onBtnArrow));
    // A sale starts at the whole held stack, where a use starts at 1. The range needs at least one
    // held item.
    count_->setRange(1, itemNum_);
    count_->setValue(itemNum_);
    useNumObj_->ChangeText(T::_("myHomeWarehouseItem#680", price_, MONEY_UNIT(), itemNum_));
    // price_ is 64 bits wide, so the product is too. A price of 120 with 5 held shows 600.
    totalRecoverObj_->ChangeText(T::_("myHomeWarehouseItem#683", price_ * itemNum_, MONEY_UNIT()));
}

// Serves both modes. The text is created with a general wording, which is then replaced by the
// reason passed in.
void SupportItemPopup::cannotUse(const View& view, const std::string& why) {
    view.text("explainNoneUseObj", T::_("myHomeWarehouseItem#352"), 44)
        .colored(Palette::red)
        .wrapped(0.9f * view.width())
        .at(0.5f, 0.40f, Anchor::UpperCenter)
        .ChangeText(why);
    view.button("noBtn", "button_118", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
}

// Keeps the texts in step with the stepper. The sale branch returns before the caution is touched,
// because buildSale sets no handle for it.
void SupportItemPopup::onBtnArrow() {
    const int count = count_->value();
    if (saleFlag_) {
        useNumObj_->ChangeText(T::_("myHomeWarehouseItem#907", price_, MONEY_UNIT(), count));
        totalRecoverObj_->ChangeText(T::_("myHomeWarehouseItem#910", price_ * count, MONEY_UNIT()));
        return;
    }
    // The total is asked for the whole count at once, not multiplied up from the figure for one
    // item.
    const int recovered = CommonFunc::getItemRecoverNum(item_, count, hpMax_);
    useNumObj_->ChangeText(T::_("myHomeWarehouseItem#781", countOf(item_, count)));
    totalRecoverObj_->ChangeText(T::_("myHomeWarehouseItem#784", AP_NAME(), recovered));
    // The caution stands wherever the right arrow has gone, for running out of items as for a full AP.
    cautionRecoverText_->show(itemNum_ >= 2 && count >= std::min(itemNum_, std::max(1, useNumMax_)));
}

// The count is taken from the stepper at this moment, not from a stored copy. The numbered
// refusals have texts of their own, and otherwise() covers the rest.
void SupportItemPopup::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    if (saleFlag_) {
        // The sale goes out as a list of one line, built by saleField from the id and the count
        // alone.
        command("user.sell_support_item",
                {{"item", saleField(WarehouseKind::Item, {{.id = item_.id, .num = count_->value()}})}})
            .refusal(1, T::_("myHomeWarehouseItem#1226"))
            .refusal(2, T::_("myHomeWarehouseItem#1229", POSSESS_NAME()))
            .refusal(3, T::_("myHomeWarehouseItem#1232"))
            .otherwise(T::_("myHomeWarehouseItem#1235"))
            .afterRefusal(bind(&SupportItemPopup::endWithReload))
            .send(bind(&SupportItemPopup::getRequestSupportItem));
        return;
    }
    command("user.use_item", {{"item", item_.id}, {"num", count_->value()}})
        .refusal(1, T::_("myHomeWarehouseItem#993"))
        .refusal(2, T::_("myHomeWarehouseItem#997", AP_NAME()))
        .otherwise(T::_("myHomeWarehouseItem#1159"))
        .afterRefusal(bind(&SupportItemPopup::endWithReload))
        .send(bind(&SupportItemPopup::getRequestUserItem));
}

// The server's count wins; the stepper's value stands in only when the reply has no `used`. It is
// read before endWithReload, which hides the pop-up that holds the stepper.
void SupportItemPopup::getRequestUserItem(const Json& reply) {
    const int used = reply["used"].asInt(count_->value());
    playSE("recover");
    endWithReload();
    showMessage(T::_("myHomeWarehouseItem#975", item_.name, countOf(item_, used)));
    // Staging is started only when something is queued and nothing is playing yet.
    if (!appManager().StagingPlayerObj.IsEmptyStagingList() && !appManager().StagingPlayerObj.IsPlayStage())
        appManager().StagingAction();
}

// The sum shown is the one in the reply, or 0 if it has none, and not the price worked out here.
void SupportItemPopup::getRequestSupportItem(const Json& reply) {
    playSE("sale");
    endWithReload();
    showMessage(T::_("myHomeWarehouseItem#1213", reply["sum"].asInt64(0), MONEY_UNIT()));
}

// Runs after a refusal as well, since the held count on show may no longer match the server's.
void SupportItemPopup::endWithReload() {
    Hide();
    warehouse_.reloadItems(WarehouseKind::Item);
}

} // namespace grelo
