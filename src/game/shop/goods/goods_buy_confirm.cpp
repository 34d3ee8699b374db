/*
 * Lets the player choose a count of one product and sends the purchase. setInfo stores the product
 * and its highest count and opens the popup; InitView then shows either a refusal with a single
 * close button or the stepper with its yes and no buttons. The stepper calls showCount, which
 * rewrites the count and the total. OnYes compares the total with the purse and sends the command,
 * and the reply leads to the result popup, to the error popup or to an error message. All these
 * steps work on the same product_ copy, and the count lives in the stepper alone.
 */
#include "game/shop/goods/goods_buy_confirm.h"

#include <algorithm>
#include <utility>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/shop/goods/goods_buy_error.h"
#include "game/shop/goods/goods_buy_result.h"
#include "game/shop/goods/goods_text.h"
#include "game/shop/shop_screen.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/stepper.h"
#include "game/ui/messages.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace AppDefine;

bool isCrop(ItemKind kind) {
    return kind == ItemKind::Crop || kind == ItemKind::CropB || kind == ItemKind::CropA || kind == ItemKind::CropS;
}

// Index of a crop kind's pile in what getCropNum returns: CropS gives 3, Crop itself 0. Every
// other kind gives 0 as well, so the kind has to be tested with isCrop first.
int rankOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::CropB: return 1;
    case ItemKind::CropA: return 2;
    case ItemKind::CropS: return 3;
    default: return 0;
    }
}

/// Whether a new pile of it finds a slot, or it joins one that is there.
bool fitsInWarehouse(const ShopProduct& product) {
    const AppUserData& held = AppFunc::getUserData();
    const UserStatus& user = held.m_user;
    const int id = product.itemId;
    switch (product.itemKind) {
    // One free slot is enough: with a cap of 50 and 49 piles, 50 >= 50 lets a new pile in, while
    // with 50 piles only an object already held passes. The cases below follow the same rule with
    // their own caps.
    case ItemKind::Object: return held.getHaveObject(id).num > 0 || user.objectCap >= held.getHaveObjectNum() + 1;
    case ItemKind::Avatar: return held.getHaveAvatar(id).num > 0 || user.avatarCap >= held.getHaveAvatarNum() + 1;
    case ItemKind::Item: return held.getHaveItem(id).num > 0 || user.itemCap >= held.getHaveItemNum() + 1;
    case ItemKind::Interior:
        return held.getHaveInterior(id).num > 0 || user.interiorCap >= held.getHaveInteriorNum() + 1;
    default:
        if (isCrop(product.itemKind)) {
            // Each rank is a pile of its own, so holding CropA of an id makes no room for CropS of
            // the same id. All ranks share the one crop cap.
            return held.getCropNum(id).at(rankOf(product.itemKind)) > 0 || user.cropCap >= held.getHaveCropNum() + 1;
        }
        // Kinds without a warehouse cap here, such as money, are never held back by space.
        return true;
    }
}

} // namespace

// The screen is kept as a reference and used later to reach the error and result popups, so it has
// to outlive this popup.
ShopGoodsBuyConfirm::ShopGoodsBuyConfirm(ShopScreen& shop)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

// A buyable of -1 means that no allowance is set, and only then does the room on the pile decide.
// Any other allowance is taken as it is, with negative values raised to 0.
int ShopGoodsBuyConfirm::buyLimit(const ShopProduct& product, int mostHeld) {
    if (product.buyable != -1) return std::max(product.buyable, 0);
    // A negative owned count means that no number is known and counts as nothing held. With
    // mostHeld 999 and 990 owned the room is 9; with -1 owned it is the full 999.
    const int room = mostHeld - std::max(product.owned, 0);
    return std::max(0, std::min(room, product.itemKind == ItemKind::Crop ? 9999 : 999));
}

// The checks run in order and a later one overwrites the reason of an earlier one, so a full
// warehouse is named before a full pile, and a full pile before a status that is too low.
// Reordering them changes which message the player sees.
std::string ShopGoodsBuyConfirm::refusal(const ShopProduct& product) {
    const AppGameData& masters = AppFunc::getGameData();
    const UserStatus& user = AppFunc::player();
    std::string reason;
    if (product.itemKind == ItemKind::Crop && user.str < masters.getCropData(product.itemId).needStr) {
        reason = T::_("ShopGoodsBuyConfirm#544", STR_NAME());
    }
    if (product.itemKind == ItemKind::Object && user.inte < masters.getObjectData(product.itemId).needInte) {
        reason = T::_("ShopGoodsBuyConfirm#557", INTE_NAME());
    }
    const ItemKind kind = product.itemKind;
    // These kinds skip the pile and warehouse checks. The status checks above do not apply to them
    // either, so their reason is always empty here.
    if (kind == ItemKind::Money || kind == ItemKind::Gold || kind == ItemKind::PaidDiamond ||
        kind == ItemKind::Gold_Chip) {
        return reason;
    }
    if (product.owned >= masters.m_constData.PLAYER_MAX_ITEM_NUM) reason = T::_("ShopGoodsBuyConfirm#580");
    if (!fitsInWarehouse(product)) {
        reason = T::_(isCrop(kind) ? "ShopGoodsBuyConfirm#664" : "ShopGoodsBuyConfirm#636");
    }
    return reason;
}

// The product is copied, so the popup does not depend on the list's own row, which may be rebuilt
// meanwhile. InitView reads these fields, so they are set before open().
void ShopGoodsBuyConfirm::setInfo(int index, const ShopProduct& product) {
    shopId = index;
    product_ = product;
    // A limit of 0 is raised to 1, which keeps the stepper's range of 1 to buyMax from turning
    // upside down.
    buyMax = std::max(1, buyLimit(product, AppFunc::getGameData().m_constData.PLAYER_MAX_ITEM_NUM));
    open();
}

// The currency follows the shop that is open, not the product's own payment type. The purse check,
// the unit and the warning text all ask here, so they agree.
bool ShopGoodsBuyConfirm::inGold() const {
    return AppFunc::getGameData().m_shopKind == ShopKind::Charge;
}

void ShopGoodsBuyConfirm::InitView(const View& view) {
    const AppGameData& masters = AppFunc::getGameData();
    const ShopProduct& p = product_;
    // Each line stands with its own placeholder until the product fills it; what the product leaves empty keeps it.
    addGoodsTop(view, p, "ShopGoodsBuyConfirm#224", 52, p.imageVersion);
    constexpr float column = 0.42f;
    auto& itemPrice = view.text("itemPrice", T::_("ShopGoodsBuyConfirm#252"), 46)
                          .bold()
                          .fitted(0.55f * view.width())
                          .at(column, 0.85f, Anchor::UpperLeft);
    auto& itemHave = view.text("itemHave", T::_("ShopGoodsBuyConfirm#264", POSSESS_NAME()), 46)
                         .at(column, 0.76f, Anchor::MiddleLeft);
    addGoodsExplanation(view, p, "ShopGoodsBuyConfirm#276", column, 46);
    auto& itemCost = view.text("itemCost", T::_("ShopGoodsBuyConfirm#288"), 44).at(0.08f, 0.54f, Anchor::MiddleLeft);
    auto& explainText = view.text("explainText", T::_("ShopGoodsBuyConfirm#365"), 50)
                            .wrapped(0.9f * view.width())
                            .at(0.5f, 0.27f, Anchor::UpperCenter);

    itemPrice.ChangeText(T::_("ShopGoodsBuyConfirm#500", p.price) + unitText());
    // A negative owned count has no number to show, so it gets a text without one.
    itemHave.ChangeText(p.owned < 0 ? T::_("ShopGoodsBuyConfirm#505", POSSESS_NAME())
                                    : T::_("ShopGoodsBuyConfirm#506", POSSESS_NAME(), p.owned));
    // Stays empty for every kind other than Crop and Object, since only those two carry a status
    // requirement here.
    std::string cost;
    if (p.itemKind == ItemKind::Crop)
        cost = T::_("ShopGoodsBuyConfirm#539", STR_NAME(), masters.getCropData(p.itemId).needStr);
    if (p.itemKind == ItemKind::Object) {
        cost = T::_("ShopGoodsBuyConfirm#552", INTE_NAME(), masters.getObjectData(p.itemId).needInte);
    }
    itemCost.ChangeText(cost);

    // With a reason the view ends early: no count, no stepper and no yes button are built, so
    // OnYes cannot be reached from it.
    const std::string refused = refusal(p);
    explainText.ChangeText(refused.empty() ? T::_("ShopGoodsBuyConfirm#532") : refused);
    if (!refused.empty()) {
        explainText.colored(Palette::red);
        view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.09f).sound("back");
        return;
    }
    view.frame("countBG", "parts_052", view.part({0.5f, 0.405f}, {0.9f, 0.2f}));
    itemCount = view.text("itemCount", T::_("ShopGoodsBuyConfirm#299"), 50).bold().at(0.5f, 0.445f);
    itemSumPrice = view.text("itemSumPrice", T::_("ShopGoodsBuyConfirm#355"), 52).bold().at(0.5f, 0.365f);
    // The two texts and this flag are ready before the stepper is added, because its callback
    // showCount uses all three.
    counted_ = false;
    count_ =
        view.add<Stepper>("itemNum", Vec2(0.16f, 0.445f), Vec2(0.84f, 0.445f), bind(&ShopGoodsBuyConfirm::showCount));
    count_->setRange(1, buyMax);
    count_->setValue(1);
    view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.26f, 0.09f).sound("back");
    // Silent because OnYes plays its own sound, either the ok or the error one.
    auto& yesBtn = view.button("yesBtn", "button_022", bind(&ShopGoodsBuyConfirm::OnYes)).at(0.74f, 0.09f).silent();
    if (masters.m_tutorialKindId == TutorialQuestKind::Shop && AppFunc::player().getTutorialFlg()) {
        addPointingArrow(view, yesBtn.bounds().at({1, 0.5f}));
    }
    // A held plus arrow adds seeds ever faster, which the balloon says while it is held. It hangs below the arrow,
    // where it hides neither the description nor the total.
    if (p.itemKind == ItemKind::Crop) {
        fluctuateBalloon = view.picture("fluctuateBalloon", "parts_173").at(0.84f, 0.31f).hidden();
        // At the highest count holding the arrow adds nothing more, so the balloon stays hidden.
        // If the limit is reached while the arrow is held, showCount hides it.
        count_->onPlusHeld(bind([this](bool held) { fluctuateBalloon->show(held && count_->value() < buyMax); }));
    }
    // Fills in the count and the total for the starting value of 1 and sets counted_, so that
    // later calls use the other pair of texts.
    showCount();
}

std::string ShopGoodsBuyConfirm::unitText() const {
    return inGold() ? GOLD_UNIT() : MONEY_UNIT();
}

// The step is clamped to 1 and buyMax: at 5 of 5 an up step gives min(6, 5) = 5. Any other arrow
// value leaves the count alone and only rewrites the texts.
void ShopGoodsBuyConfirm::OnArrow(int arrow) {
    // A refused product gets no stepper, so there may be nothing to step.
    if (!count_) return;
    playSE("tap");
    const int count = count_->value();
    if (arrow == 0) count_->setValue(std::max(1, count - 1));
    if (arrow == 1) count_->setValue(std::min(count + 1, buyMax));
    if (fluctuateBalloon && count_->value() >= buyMax) fluctuateBalloon->hide();
    counted_ = true;
    itemCount->ChangeText(T::_("ShopGoodsBuyConfirm#885", count_->value()));
    itemSumPrice->ChangeText(T::_("ShopGoodsBuyConfirm#888", total(product_, count_->value()), unitText()));
}

void ShopGoodsBuyConfirm::showCount() {
    const int count = count_->value();
    if (fluctuateBalloon && count >= buyMax) fluctuateBalloon->hide();
    // The confirmation gives its sums as bare digits; only the list's rows group them.
    const std::int64_t sum = total(product_, count);
    const std::string unit = unitText();
    // The exchange returns the old flag and sets it in one step: the first call after the view is
    // built falls through to the opening texts, and each later one takes this branch.
    if (std::exchange(counted_, true)) {
        itemCount->ChangeText(T::_("ShopGoodsBuyConfirm#925", count));
        itemSumPrice->ChangeText(T::_("ShopGoodsBuyConfirm#928", sum, unit));
        return;
    }
    itemCount->ChangeText(T::_("ShopGoodsBuyConfirm#514", count));
    itemSumPrice->ChangeText(T::_("ShopGoodsBuyConfirm#517", sum, unit));
}

void ShopGoodsBuyConfirm::OnYes() {
    const UserStatus& user = AppFunc::player();
    const int count = count_->value();
    // A purse that equals the total is enough. The reply can still refuse for want of money or
    // gold, which showRefusal words under codes 2 and 3.
    if ((inGold() ? user.gold : user.money) < total(product_, count)) {
        playSE("error");
        return showWarning(inGold() ? T::_("ShopGoodsBuyConfirm#744", GOLD_NAME())
                                    : T::_("ShopGoodsBuyConfirm#743", MONEY_NAME()));
    }
    playSE("ok");
    // Code 5 has its own handler, which puts this popup away and opens the error popup with the
    // same row and product. The other refusals go to showRefusal.
    command("shop.buy", {{"id", product_.id}, {"qty", count}})
        .onRefusal(5, bind([this](const Json&) {
                       setActive(false);
                       shop_.shopGoodsBuyError->setInfo(shopId, product_);
                   }))
        .onRefusal(bind(&ShopGoodsBuyConfirm::showRefusal))
        .send(bind(&ShopGoodsBuyConfirm::getRequestShopBuy));
}

void ShopGoodsBuyConfirm::showRefusal(const Json& reply) {
    std::string text;
    // A reply without a usable code falls back to -1 and so to the general text. Code 5 has no
    // case because OnYes handles it separately.
    switch (reply["res_code"].asInt(-1)) {
    case 1: text = T::_("ShopGoodsBuyConfirm#1067"); break;
    case 2: text = T::_("ShopGoodsBuyConfirm#1070", MONEY_NAME()); break;
    case 3: text = T::_("ShopGoodsBuyConfirm#1073", GOLD_NAME()); break;
    case 4: text = T::_("ShopGoodsBuyConfirm#1076"); break;
    case 6: text = T::_("ShopGoodsBuyConfirm#1082", STR_NAME()); break;
    case 7: text = T::_("ShopGoodsBuyConfirm#1085", INTE_NAME()); break;
    default: text = T::_("ShopGoodsBuyConfirm#1063"); break;
    }
    // The shop kind is captured now, while the tab is read only when the callback runs.
    const ShopKind kind = AppFunc::getGameData().m_shopKind;
    showError(std::move(text), [kind] { goToShop(kind, AppFunc::getGameData().m_shopTabKind); });
}

void ShopGoodsBuyConfirm::getRequestShopBuy(const Json& reply) {
    playSE("buy");
    // The count is read from the stepper before the popup is put away. The result popup keeps its
    // own copies of the row, the product and the count.
    const int count = count_->value();
    setActive(false);
    shop_.shopGoodsBuyResult->setInfo(shopId, product_, count);
    playReturnWin(reply);
}

} // namespace grelo
