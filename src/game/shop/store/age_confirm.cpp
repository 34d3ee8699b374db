/*
 * Runs the age question in front of a store purchase. The answer goes into the StoreSession of the
 * open store page: OnBtn records the group, then closes, hands over to the consent pop-up or
 * switches to the limit text. ageOnceFlag is set only when the player may go on. The time of an
 * unlimited choice is also kept in a local file, read in onStart and written by setShowDttm, which
 * lets setInfo skip the question.
 */
#include "game/shop/store/age_confirm.h"

#include "engine/base/fault.h"
#include "engine/io/fields.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/file_controler.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store/shop_gold.h"
#include "game/shop/store/shop_ticket.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

using AppDefine::GOLD_NAME;

PopupStyle ageWindow(float height) {
    return {.size = {0.47535f, height}, .frame = "window_008", .depth = 4, .hidesMenu = true};
}

/// The store page that the check is for, while it is shown.
StoreSession* pageSession(ShopScreen& shop, BillingEnum page) {
    // Any page but Ticket is looked up as the gold page. The result is null once that page has
    // closed, so callers fetch it anew for each use and test it.
    if (page == BillingEnum::Ticket) {
        return shop.shopTicket && shop.shopTicket->isOpen() ? &shop.shopTicket->session() : nullptr;
    }
    return shop.shopGold && shop.shopGold->isOpen() ? &shop.shopGold->session() : nullptr;
}

/// Closes the store page for the shop's top.
void leaveForTop(ShopScreen& shop) {
    // The indicator is not switched off here: opening the top page starts ShopMain::fetchAll,
    // which does so at its end.
    CommonFunc::loadScreenIndicator(true);
    AppFunc::getGameData().m_shopTabKind = ShopTabKind::New;
    shop.open(ShopKind::None);
}

} // namespace

void AgeLimitData::describe(Fields& f) {
    f("showConfirmDttm", showConfirmDttm);
}

// An empty result means no limit, not a limit of zero, and OnBtn lets the purchase through on it.
std::optional<std::int64_t> monthlyLimit(GoldShopAgeKind kind) {
    switch (kind) {
    case GoldShopAgeKind::First: return 5000;
    case GoldShopAgeKind::Second: return 20000;
    case GoldShopAgeKind::Third: return std::nullopt;
    }
    return std::nullopt;
}

ShopAgeConfirm::ShopAgeConfirm(ShopScreen& shop) : Popup(ageWindow(0.88291f)), shop_(shop) {}

void ShopAgeConfirm::onStart() {
    FileControler<AgeLimitData> file;
    // If nothing can be loaded, ageLimitData stays empty and InAddShowDttm answers false.
    if (file.load(localDataFileName)) ageLimitData = file.container;
}

StoreSession* ShopAgeConfirm::session() const {
    return pageSession(shop_, billingEnum);
}

// More than a test: when it answers true it has also marked the open store page as checked and
// closed this pop-up.
bool ShopAgeConfirm::InAddShowDttm() {
    if (!ageLimitData || !ageLimitData->showConfirmDttm) return false;
    try {
        // A choice made on Monday at 15:00 still holds on Tuesday at 14:59. At 15:00 sharp it has
        // run out, because equal times count as over.
        if (CommonFunc::setDateTime(*ageLimitData->showConfirmDttm).addDays(1) <= DateTime::now()) return false;
    } catch (const Fault&) {
        // An unreadable time asks again.
        return false;
    }
    // Looks for whichever page is open, gold first, since billingEnum may still be that of an
    // earlier call: setInfo stores it only after this check.
    StoreSession* page = pageSession(shop_, BillingEnum::Gold);
    if (!page) page = pageSession(shop_, BillingEnum::Ticket);
    if (page) {
        page->ageOnceFlag = true;
        // A time is saved only for a choice without a limit, so a valid one stands for this group.
        page->ageKind = GoldShopAgeKind::Third;
    }
    setActive(false);
    return true;
}

void ShopAgeConfirm::setInfo(bool isActive, ShopKind kind, BillingEnum page) {
    if (InAddShowDttm()) return;
    // These fields must be set before open(), because InitView reads the page and limitFirst_
    // while it builds the view.
    billingEnum = page;
    shopKind = kind;
    limitFirst_ = !isActive;
    open();
}

void ShopAgeConfirm::InitView(const View& view) {
    view.text("titleText", T::_("ShopAgeConfirm#214"), 58).bold().at(0.5f, 0.92f);
    const StoreSession* page = session();
    // With no store page open the amount falls back to 0.
    const std::int64_t spent = page ? page->monthlyAmount : 0;
    view.text("buyText", T::_("ShopAgeConfirm#228", GOLD_NAME()), 50)
        .colored(Palette::red)
        .at(0.5f, 0.87f)
        .hidden()
        .ChangeText(billingEnum == BillingEnum::Ticket ? T::_("ShopAgeConfirm#371", spent)
                                                       : T::_("ShopAgeConfirm#369", GOLD_NAME(), spent));

    // Both groups are built each time and one is hidden, so OnBtn can switch to the limit text
    // without a rebuild.
    first_ = view.group("first");
    first_.text("explainText0", T::_("ShopAgeConfirm#244", GOLD_NAME()), 44)
        .wrapped(0.9f * view.width())
        .at(0.5f, 0.8f, Anchor::UpperCenter);
    struct Group {
        const char* name;
        GoldShopAgeKind kind;
        float y;
    };
    for (const auto& [name, kind, y] :
         {Group{"firstBtn", GoldShopAgeKind::First, 0.42f}, Group{"secondBtn", GoldShopAgeKind::Second, 0.27f},
          Group{"thirdBtn", GoldShopAgeKind::Third, 0.12f}}) {
        auto& button =
            first_.button(name, "button_045", bind(&ShopAgeConfirm::OnBtn, kind)).scaled(0.9f).at(0.5f, y).sound("tap");
        // The amounts are written out here a second time and must be changed together with
        // monthlyLimit.
        std::string caption = kind == GoldShopAgeKind::First    ? T::_("ShopAgeConfirm#287", "5000")
                              : kind == GoldShopAgeKind::Second ? T::_("ShopAgeConfirm#307", "20000")
                                                                : T::_("ShopAgeConfirm#327");
        button.inside().text(std::string(name) + "Text", std::move(caption), 46).fitted(0.9f * button.width());
    }

    second_ = view.group("second");
    second_.text("explainText1", T::_("ShopAgeConfirm#258"), 56).wrapped(0.9f * view.width()).at(0.5f, 0.47f);
    second_.button("endBtn", "button_193", bind(&ShopAgeConfirm::OnEnd)).at(0.5f, 0.15f).sound("ok");
    first_.show(!limitFirst_);
    second_.show(limitFirst_);
}

void ShopAgeConfirm::OnBtn(GoldShopAgeKind kind) {
    StoreSession* page = session();
    if (!page) return;
    page->ageKind = kind;
    const std::optional<std::int64_t> limit = monthlyLimit(kind);
    if (!limit) {
        // Without a limit there is nothing to compare, so the page is marked as checked and the
        // time is saved for the next purchase.
        page->ageOnceFlag = true;
        setShowDttm();
        return Hide();
    }
    // The limit itself counts as reached: in the first group 4999 goes on to the consent pop-up,
    // while 5000 shows the limit.
    if (page->monthlyAmount < *limit) {
        CommonFunc::loadScreenIndicator(true);
        setActive(false);
        // ageOnceFlag is not set yet; ShopMinorConfirm::OnYes does that after consent.
        return shop_.shopMinorConfirm->setInfo(billingEnum);
    }
    first_.show(false);
    second_.show(true);
}

void ShopAgeConfirm::OnEnd() {
    // For every page the limit view closes; from the shop's top it leads back there.
    if (shopKind != ShopKind::None) return Hide();
    setActive(false);
    leaveForTop(shop_);
}

void ShopAgeConfirm::setShowDttm() {
    // Empty until a file has been loaded or a first choice made. The value is kept in memory as
    // well as saved, so the next check needs no reload.
    if (!ageLimitData) ageLimitData.emplace();
    ageLimitData->showConfirmDttm = CommonFunc::changeDateTime(DateTime::now());
    FileControler<AgeLimitData> file{*ageLimitData};
    file.save(localDataFileName);
}

ShopMinorConfirm::ShopMinorConfirm(ShopScreen& shop) : Popup(ageWindow(0.87291f)), shop_(shop) {}

void ShopMinorConfirm::setInfo(BillingEnum page) {
    // Kept for OnYes, which uses it to find the session again.
    billingEnum = page;
    open();
}

void ShopMinorConfirm::InitView(const View& view) {
    view.text("titleText", T::_("ShopMinorConfirm#181"), 60).bold().at(0.5f, 0.9f);
    view.text("explainText0", T::_("ShopMinorConfirm#196", GOLD_NAME()), 54)
        .wrapped(0.9f * view.width())
        .at(0.5f, 0.75f, Anchor::UpperCenter);
    view.text("explainText1", T::_("ShopMinorConfirm#210"), 54)
        .wrapped(0.9f * view.width())
        .aligned(TextAlignment::Left)
        .at(0.5f, 0.35f, Anchor::UpperCenter);
    view.button("noBtn", "button_023", bind(&ShopMinorConfirm::OnNo)).at(0.25f, 0.15f).sound("back");
    view.button("yesBtn", "button_022", bind(&ShopMinorConfirm::OnYes)).at(0.75f, 0.15f).sound("ok");
}

void ShopMinorConfirm::OnYes() {
    // If the store page has closed in the meantime, only the pop-up goes away.
    if (StoreSession* page = pageSession(shop_, billingEnum)) page->ageOnceFlag = true;
    Hide();
}

// ageOnceFlag stays as it was, so a refusal doesn't mark the page as checked.
void ShopMinorConfirm::OnNo() {
    setActive(false);
    leaveForTop(shop_);
}

} // namespace grelo
