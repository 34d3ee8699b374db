/*
 * Sells a chosen count of one item, with a table row supplying each tab's texts and font sizes.
 * setItem works out the price and how many may go before it opens the window, which then shows
 * either a reason for refusing and a lone close button, or a stepper with a running total. Yes
 * sells at once, or first spawns a warning beside this pop-up that stays up while the command
 * runs. The reply and a refusal both close the warning and this window and reload the tab. The
 * stepper holds the chosen count, so selling depends on the window having been built with it.
 */
#include "game/home/items/sale_popup.h"

#include "engine/base/fault.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/home/items/item_card.h"
#include "game/home/items/sell_final_confirm.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/stepper.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {

/// What differs between the four kinds. The texts are message keys.
struct SalePopup::Kind {
    // The key by which kindOf finds the row. It also decides the sale command, the item kind and
    // the master record.
    WarehouseKind tab;
    const char* nodeName;
    // countLine and total word the opening state; countStep and totalStep replace them after the
    // stepper has been used.
    const char *title, *caption, *prompt, *description, *unitPrice, *countLine, *total, *countStep, *totalStep;
    // Reasons why an item may not be sold. A null worn text switches off the check for worn items.
    const char *worn, *married, *never, *locked;
    // The text after a sale, then those for refusal codes 1, 2 and 3 and for any other failure.
    const char *sold, *error1, *error2, *error3, *errorOther;
    /// Name, sale title, unit price, description, caption, count line, total, prompt.
    std::array<int, 8> fonts;
};

namespace {

using namespace AppDefine;

// Rows are filled by position and nearly every field is a string, so two swapped keys would still
// compile. A new field needs its value at the same place in every row. Only the avatar row has a
// worn text.
constexpr SalePopup::Kind kinds[] = {
    {WarehouseKind::Crop,       "myHomeWarehouseCrop",     "myHomeWarehouseCrop#251",
     "myHomeWarehouseCrop#290", "myHomeWarehouseCrop#357", "myHomeWarehouseCrop#509",
     "myHomeWarehouseCrop#529", "myHomeWarehouseCrop#532", "myHomeWarehouseCrop#535",
     "myHomeWarehouseCrop#666", "myHomeWarehouseCrop#669", nullptr,
     "myHomeWarehouseCrop#565", "myHomeWarehouseCrop#558", "myHomeWarehouseCrop#570",
     "myHomeWarehouseCrop#874", "myHomeWarehouseCrop#899", "myHomeWarehouseCrop#902",
     "myHomeWarehouseCrop#905", "myHomeWarehouseCrop#908", {46, 42, 42, 42, 40, 40, 42, 42}},
    {WarehouseKind::Object,       "myHomeWarehouseObject",     "myHomeWarehouseObject#257",
     "myHomeWarehouseObject#297", "myHomeWarehouseObject#363", "myHomeWarehouseObject#533",
     "myHomeWarehouseObject#540", "myHomeWarehouseObject#543", "myHomeWarehouseObject#546",
     "myHomeWarehouseObject#691", "myHomeWarehouseObject#694", nullptr,
     "myHomeWarehouseObject#576", "myHomeWarehouseObject#569", "myHomeWarehouseObject#582",
     "myHomeWarehouseObject#899", "myHomeWarehouseObject#919", "myHomeWarehouseObject#922",
     "myHomeWarehouseObject#925", "myHomeWarehouseObject#928", {46, 42, 42, 42, 40, 40, 42, 40}},
    {WarehouseKind::Avatar,       "myHomeWarehouseAvatar",     "myHomeWarehouseAvatar#252",
     "myHomeWarehouseAvatar#292", "myHomeWarehouseAvatar#358", "myHomeWarehouseAvatar#509",
     "myHomeWarehouseAvatar#516", "myHomeWarehouseAvatar#519", "myHomeWarehouseAvatar#522",
     "myHomeWarehouseAvatar#709", "myHomeWarehouseAvatar#712", "myHomeWarehouseAvatar#544",
     "myHomeWarehouseAvatar#559", "myHomeWarehouseAvatar#552", "myHomeWarehouseAvatar#565",
     "myHomeWarehouseAvatar#918", "myHomeWarehouseAvatar#938", "myHomeWarehouseAvatar#941",
     "myHomeWarehouseAvatar#944", "myHomeWarehouseAvatar#947", {50, 46, 46, 42, 44, 44, 46, 44}},
    {WarehouseKind::Interior,       "myHomeWarehouseInterior",     "myHomeWarehouseInterior#257",
     "myHomeWarehouseInterior#297", "myHomeWarehouseInterior#363", "myHomeWarehouseInterior#533",
     "myHomeWarehouseInterior#540", "myHomeWarehouseInterior#543", "myHomeWarehouseInterior#546",
     "myHomeWarehouseInterior#679", "myHomeWarehouseInterior#682", nullptr,
     "myHomeWarehouseInterior#576", "myHomeWarehouseInterior#569", "myHomeWarehouseInterior#582",
     "myHomeWarehouseInterior#887", "myHomeWarehouseInterior#907", "myHomeWarehouseInterior#910",
     "myHomeWarehouseInterior#913", "myHomeWarehouseInterior#916", {46, 42, 42, 42, 40, 40, 42, 40}},
};

// The pop-up keeps the returned reference, which is valid because the table is static. Only the
// four tabs in the table can have a sale pop-up; any other throws while the pop-up is being
// constructed.
const SalePopup::Kind& kindOf(WarehouseKind tab) {
    for (const SalePopup::Kind& kind : kinds) {
        if (kind.tab == tab) return kind;
    }
    throw Fault("no sale pop-up for that tab");
}

// The few master fields the pop-up needs, in one shape for four record types.
struct Master {
    std::string name;
    std::string explanation;
    // 1 means never sold, 2 means not sold while the player's coupleIdx is other than -1. Any
    // other value does not block the sale.
    int unsalable = 0;
};

Master masterOf(WarehouseKind tab, int id) {
    const auto& data = AppFunc::getGameData();
    switch (tab) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = data.getCropData(id);
        return {crop.name, crop.explanation, crop.unsalable};
    }
    case WarehouseKind::Object: {
        const AppObject& object = data.getObjectData(id);
        return {object.name, object.explanation, object.unsalable};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = data.getAvatarData(id);
        return {avatar.name, avatar.explanation, avatar.unsalable};
    }
    // Serves Interior, the one tab left, since kindOf has turned away all others.
    default: {
        const AppInterior& interior = data.getInteriorData(id);
        return {interior.name, interior.explanation, interior.unsalable};
    }
    }
}

bool isWorn(int avatarId) {
    return std::ranges::count(AppFunc::getUserData().m_wearAvatar.itemIds, avatarId) > 0;
}

} // namespace

// Finds the warning by its node name among this pop-up's siblings, where OnYes spawns it. Null
// means that none is open, as when the sale needed no second question.
SellFinalConfirm* SalePopup::openWarning() const {
    Node* warning = node().parent()->child(SellFinalConfirm::OBJECT_NAME);
    return warning ? warning->get<SellFinalConfirm>() : nullptr;
}

SalePopup::SalePopup(WarehouseLink& warehouse, WarehouseKind kind)
    : Popup({.size = {0.40375f, 0.87291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse),
      kind_(kindOf(kind)) {}

void SalePopup::setItem(int id, int held, bool locked, CropRankEnum rank) {
    itemId_ = id;
    // Other tabs take Seed whatever the caller passed, so a stray rank cannot reach the price or
    // the question.
    rank_ = kind_.tab == WarehouseKind::Crop ? rank : CropRankEnum::Seed;
    held_ = held;
    // The worn piece is kept back: with 3 held and one worn, 2 may go. With 1 held and worn this
    // becomes 0, and refusal() then stops the window from building a stepper with the range 1 to
    // 0.
    itemNum_ = kind_.tab == WarehouseKind::Avatar && isWorn(id) ? held - 1 : held;
    isLock_ = locked;
    price_ = CommonFunc::getItemSaleVale(saleItemKind(kind_.tab, rank_), id);
    // The pop-up is reused, so a flag left from an earlier exit would keep the menu from returning
    // after this opening.
    leavingScene_ = false;
    open();
}

void SalePopup::setItem(ObtainableID route, int gachaId) {
    // The flag is set only if the switch is reported as done; otherwise the menu still returns on
    // closing.
    if (goToItemSource(route, gachaId)) leavingScene_ = true;
}

// Gives the first reason that applies, or an empty text when the item may be sold. The order
// decides what the player reads: a single worn avatar item that is also locked shows the worn
// text.
std::string SalePopup::refusal() const {
    const Master master = masterOf(kind_.tab, itemId_);
    // Uses the whole holding, not the reduced count: with 2 held and one worn, the spare can still
    // be sold.
    if (kind_.worn && isWorn(itemId_) && held_ <= 1) return T::_(kind_.worn);
    if (master.unsalable == 2 && AppFunc::player().coupleIdx != -1) return T::_(kind_.married);
    if (master.unsalable == 1) return T::_(kind_.never);
    if (isLock_) return T::_(kind_.locked);
    return "";
}

void SalePopup::InitView(const View& view) {
    const auto& f = kind_.fonts;
    const Master master = masterOf(kind_.tab, itemId_);
    // A crop's name carries its rank's word, which is found through the item kind; the other tabs
    // show the plain master name.
    const std::string name =
        kind_.tab == WarehouseKind::Crop ? nameWithRankWord(saleItemKind(kind_.tab, rank_), itemId_) : master.name;
    view.text("nameObj", name, f[0]).bold().fitted(0.9f * view.width()).at(0.5f, 0.95f, Anchor::UpperCenter);
    auto& frame = view.picture("frame", "parts_182").sized(150, 150).at(0.25f, 0.72f);
    auto& picture = view.item("imgObj", saleItemKind(kind_.tab, rank_), itemId_).sized(130, 130).on(frame);
    CommonFunc::setCropRankHarvestIcon(itemId_, saleItemKind(kind_.tab, rank_), picture);
    view.text("saleTitle", T::_(kind_.title), f[1]).at(0.45f, 0.88f, Anchor::UpperLeft);
    view.text("saleObj", T::_(kind_.unitPrice, price_, MONEY_UNIT()), f[2])
        .bold()
        .fitted(0.5f * view.width())
        .at(0.65f, 0.83f, Anchor::UpperCenter);
    view.text("explaObj", T::_(kind_.description, master.explanation), f[3])
        .spaced(1.1f)
        .wrapped(0.45f * view.width())
        .at(0.45f, 0.77f, Anchor::UpperLeft);

    const std::string refused = refusal();
    // A refusal takes the place of the usual caption.
    auto& caption = view.text("explainObj00", refused.empty() ? T::_(kind_.caption) : refused, f[4])
                        .wrapped(0.9f * view.width())
                        .at(0.5f, 0.55f, Anchor::UpperCenter);
    if (!refused.empty()) {
        caption.colored(Palette::red);
        view.button("noBtn", "button_118", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
        // Leaves before the stepper, the count texts and the Yes button are made. Without Yes,
        // nothing in this window can start a sale or read the stepper.
        return;
    }
    view.frame("countBG", "parts_052", view.part({0.5f, 0.4f}, {0.9f, 0.21f}));
    saleNumObj_ = view.text("saleNumObj", "", f[5]).bold().fitted(0.5f * view.width()).at(0.5f, 0.45f);
    totalPriceObj_ = view.text("totalPriceObj", "", f[6])
                         .bold()
                         .colored(Palette::green)
                         .fitted(0.8f * view.width())
                         .at(0.5f, 0.35f, Anchor::UpperCenter);
    view.text("explainObj", T::_(kind_.prompt), f[7]).at(0.5f, 0.3f, Anchor::UpperCenter);
    view.button("yesBtn", "button_022", bind(&SalePopup::OnYes)).at(0.25f, 0.15f).sound("ok");
    view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.75f, 0.15f).sound("back");
    saleNum_ = view.add<Stepper>("saleNum", Vec2(0.2f, 0.45f), Vec2(0.8f, 0.45f), bind(&SalePopup::showStep));
    // At least one piece must go, and the window starts on all that may be sold.
    saleNum_->setRange(1, itemNum_);
    saleNum_->setValue(itemNum_);
    // Both texts were created empty, so they are filled here, once the stepper has its value.
    showCount(false);
}

void SalePopup::showStep() {
    showCount(true);
}

void SalePopup::showCount(bool stepped) {
    // With a price of 120 and the stepper at 3, the total reads 360. The price is the one looked
    // up in setItem.
    const int count = saleNum_->value();
    saleNumObj_->ChangeText(T::_(stepped ? kind_.countStep : kind_.countLine, price_, MONEY_UNIT(), count));
    totalPriceObj_->ChangeText(T::_(stepped ? kind_.totalStep : kind_.total, price_ * count, MONEY_UNIT()));
}

void SalePopup::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    if (!SellFinalConfirm::Check(itemId_, kind_.tab, rank_)) return sell();
    // The warning gets the current count so that it can show the value of the whole line. It calls
    // sell() on Yes; its No closes only the warning.
    SellFinalConfirm::Instantiate(*node().parent())
        .ask(kind_.tab, {.id = itemId_, .rank = rank_, .num = saleNum_->value()}, bind(&SalePopup::sell));
}

void SalePopup::sell() {
    // Dereferenced without a check because kindOf admits only the four tabs that have a command.
    const SaleCommand& sale = *saleCommandOf(kind_.tab);
    // One item still goes out as a list: two pieces of object 7 are sent as [[7,2]].
    const std::string field = saleField(kind_.tab, {{.id = itemId_, .rank = rank_, .num = saleNum_->value()}});
    // A refusal has two hooks: one closes the warning, the other closes this window and reloads
    // the tab.
    command(sale.api, {{sale.field, field}})
        .refusal(1, T::_(kind_.error1))
        .refusal(2, T::_(kind_.error2, POSSESS_NAME()))
        .refusal(3, T::_(kind_.error3))
        .otherwise(T::_(kind_.errorOther))
        .whenRefused(bind(&SalePopup::closeWarning))
        .afterRefusal(bind(&SalePopup::requestErrorFunc))
        .send(bind(&SalePopup::getRequestSell));
}

void SalePopup::getRequestSell(const Json& reply) {
    playSE("sale");
    if (SellFinalConfirm* confirm = openWarning()) {
        // Must precede Hide, because the warning destroys its own node once closed. The pointer is
        // not to be used after that.
        confirm->setShortMenuActive(true);
        confirm->Hide();
    }
    Hide();
    warehouse_.reloadItems(kind_.tab);
    // Shows the sum from the reply rather than the total worked out on this side.
    showMessage(T::_(kind_.sold, reply["sum"].asInt64(0), MONEY_UNIT()));
    // Only a crop sale starts waiting stagings here, and not while one is already playing.
    if (kind_.tab == WarehouseKind::Crop && !appManager().StagingPlayerObj.IsEmptyStagingList() &&
        !appManager().StagingPlayerObj.IsPlayStage())
        appManager().StagingAction();
}

void SalePopup::closeWarning() {
    // Left open, its Yes would send the same sale again.
    if (SellFinalConfirm* confirm = openWarning()) confirm->Hide();
}

void SalePopup::requestErrorFunc() {
    Hide();
    // The tab is reloaded after a refusal too, so its list is fetched anew before the player tries
    // again.
    warehouse_.reloadItems(kind_.tab);
}

} // namespace grelo
