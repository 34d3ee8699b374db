/*
 * Shows what a ticket page product brings, starts its purchase on Yes and then shows what the
 * player holds. setInfo() stores the product and the gold held, and InitView() builds one group of
 * widgets for before the purchase and one for after. Yes hands over to StorePurchase, which buys
 * through the page's session; the receipt comes back through setTicketBuyAndroid(), and a granted
 * purchase ends in showSuccess(), which swaps the groups. Both groups take their amounts from
 * `info_` and `m_GoldNum`, so these must stay unchanged while the window is open.
 */
#include "game/shop/store/ticket_buy_confirm.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store/shop_ticket.h"
#include "game/shop/store/store_purchase.h"
#include "game/shop/store/store_session.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

using AppDefine::ALL_DAILY_PACK_NAME;
using AppDefine::All_GACHA_TICKET_NAME;
using AppDefine::GOLD_NAME;

constexpr int kGainFont = 52;

/// The signed receipt's message and the whole receipt's, by the server's code.
struct RefusalKeys {
    int code;
    const char* signedKey;
    const char* wholeKey;
};

// A code without a row yields an empty text, which StorePurchase::Host takes as the sign to send
// the player to the title. Adding a row therefore changes what happens after that refusal, not
// just its words.
constexpr RefusalKeys kRefusals[] = {
    {1, "ShopTicketBuyConfirm#862", "ShopTicketBuyConfirm#718"},
    {2, "ShopTicketBuyConfirm#866", "ShopTicketBuyConfirm#722"},
    {3, "ShopTicketBuyConfirm#870", "ShopTicketBuyConfirm#726"},
    {4, "ShopTicketBuyConfirm#874", "ShopTicketBuyConfirm#730"},
    {5, "ShopTicketBuyConfirm#878", "ShopTicketBuyConfirm#734"},
    {6, "ShopTicketBuyConfirm#882", "ShopTicketBuyConfirm#738"},
    {10, "ShopTicketBuyConfirm#886", "ShopTicketBuyConfirm#742"},
    {11, "ShopTicketBuyConfirm#890", "ShopTicketBuyConfirm#746"},
    {12, "ShopTicketBuyConfirm#894", "ShopTicketBuyConfirm#750"},
};

// For example, code 2 with a whole receipt gives "ShopTicketBuyConfirm#722", with a signed one
// "ShopTicketBuyConfirm#866". Code 7 has no row and gives an empty text.
std::string refusal(int code, bool wholeReceipt) {
    for (const RefusalKeys& keys : kRefusals) {
        if (keys.code == code) return T::_(wholeReceipt ? keys.wholeKey : keys.signedKey);
    }
    return "";
}

// The separator goes only between parts, so a text with a single part has no blank line at its
// top.
void addLine(std::string& text, const std::string& line, const char* separator) {
    if (!text.empty()) text += separator;
    text += line;
}

} // namespace

ShopTicketBuyConfirm::ShopTicketBuyConfirm(ShopScreen& shop)
    : Popup({.size = {0.549029f, 0.740201f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), shop_(shop) {}

// Each amount is shown as held now and after: with 3 tickets and 10 added, the line gets 3 and 13.
// A product that brings nothing gives an empty text.
std::string ShopTicketBuyConfirm::gainText(const Info& info, std::int64_t gold) {
    std::string text;
    if (info.addTicket >= 1) {
        addLine(
            text,
            T::_("ShopTicketBuyConfirm#372", All_GACHA_TICKET_NAME(), info.ticketNum, info.ticketNum + info.addTicket),
            "\n");
    }
    // A daily pack needs both a gold amount and a number of deliveries. Its words hang on the gold
    // line, so that line appears even when no gold comes at once: with 500 gold and `addGold` 0 it
    // gets 500 and 500, followed by the pack's part.
    const bool daily = info.dpGold >= 1 && info.dpNum >= 1;
    if (info.addGold >= 1 || daily) {
        std::string line = T::_("ShopTicketBuyConfirm#377", GOLD_NAME(), gold, gold + info.addGold);
        if (daily) line += T::_("ShopTicketBuyConfirm#380", info.dpGold, info.dpNum);
        addLine(text, line, "\n");
    }
    return text;
}

// Gives only the totals after the purchase: 3 tickets and 10 added show as 13. The gold of a daily
// pack's deliveries is not in the gold total but stands in its own paragraph.
std::string ShopTicketBuyConfirm::resultText(const Info& info, std::int64_t gold, bool wholeReceipt) {
    std::string text;
    if (info.addTicket >= 1) {
        addLine(text,
                T::_(wholeReceipt ? "ShopTicketBuyConfirm#690" : "ShopTicketBuyConfirm#834", All_GACHA_TICKET_NAME(),
                     info.ticketNum + info.addTicket),
                "\n");
    }
    if (info.addGold >= 1) {
        addLine(text,
                T::_(wholeReceipt ? "ShopTicketBuyConfirm#695" : "ShopTicketBuyConfirm#839", GOLD_NAME(),
                     gold + info.addGold),
                "\n");
    }
    // The number of deliveries comes before the gold of one here, the other way round than in
    // gainText(). The arguments have to keep the order that each text expects.
    if (info.dpGold >= 1 && info.dpNum >= 1) {
        addLine(text,
                T::_(wholeReceipt ? "ShopTicketBuyConfirm#700" : "ShopTicketBuyConfirm#844", ALL_DAILY_PACK_NAME(),
                     info.dpNum, info.dpGold, GOLD_NAME()),
                "\n\n");
    }
    return text;
}

void ShopTicketBuyConfirm::onStart() {
    // The session is looked up through the shop at the moment of buying, not stored here, so the
    // purchase goes to the session that the ticket page has then.
    purchase_ = node().add<StorePurchase>(StorePurchase::Host{
        .buy = bind([this](const std::string& productId) { shop_.shopTicket->session().buy(productId); }),
        .succeeded = bind(&ShopTicketBuyConfirm::showSuccess),
        .refusalText = refusal,
        .otherText =
            [](bool wholeReceipt) {
                return T::_(wholeReceipt ? "ShopTicketBuyConfirm#754" : "ShopTicketBuyConfirm#898",
                            All_GACHA_TICKET_NAME());
            },
        .arrivedText = [](bool) { return T::_("ShopTicketBuyConfirm#388"); },
    });
}

// Both values must be set before open(), because InitView() writes them into the widgets. The gold
// is noted now since the grant may raise the player's own figure before the result shows: 500 held
// and 100 bought must read 600, not 700.
void ShopTicketBuyConfirm::setInfo(Info info) {
    info_ = std::move(info);
    m_GoldNum = AppFunc::player().gold;
    open();
}

void ShopTicketBuyConfirm::InitView(const View& view) {
    before_ = view.group("GUIBf");
    auto& name = before_.text("nameText", T::_("ShopTicketBuyConfirm#227"), 48)
                     .bold()
                     .fitted(0.9f * view.width())
                     .at(0.5f, 0.85f, Anchor::UpperCenter);
    auto& price =
        before_.text("priceText", T::_("ShopTicketBuyConfirm#242"), 52).bold().at(0.5f, 0.70f, Anchor::UpperCenter);
    auto& gain = before_.text("ticketText", T::_("ShopTicketBuyConfirm#256"), kGainFont)
                     .fitted(0.9f * view.width(), 0.25f * view.height())
                     .at(0.5f, 0.55f, Anchor::UpperCenter);
    before_.text("explainText", T::_("ShopTicketBuyConfirm#269"), 52)
        .fitted(0.9f * view.width())
        .at(0.5f, 0.32f, Anchor::UpperCenter);
    before_.button("noBtn", "button_023", bind(&ShopTicketBuyConfirm::OnNo)).at(0.25f, 0.15f).sound("back");
    // Reads `info_` when the button is tapped, and the billing id and the store's product id
    // travel together from here.
    before_.button("yesBtn", "button_022", bind([this] { purchase_->buy(info_.id, info_.productId); }))
        .at(0.75f, 0.15f)
        .sound("ok");

    after_ = view.group("GUIAf");
    auto& heading = after_.text("explainText1", T::_("ShopTicketBuyConfirm#281", All_GACHA_TICKET_NAME()), 52)
                        .bold()
                        .at(0.5f, 0.85f, Anchor::UpperCenter);
    // Kept as a member, unlike the other texts, because showSuccess() fills it once the receipt's
    // form is known.
    explainText2 = after_.text("explainText2", T::_("ShopTicketBuyConfirm#292"), 52)
                       .fitted(0.9f * view.width(), 0.45f * view.height())
                       .at(0.5f, 0.5f);
    after_.button("endBtn", "button_118", bind(&ShopTicketBuyConfirm::OnGacha)).at(0.5f, 0.15f).sound("tap");

    // A name or price that the server or the store left empty keeps its placeholder; a product that brings
    // nothing says so with an empty gain.
    if (!info_.name.empty()) name.ChangeText(info_.name);
    if (!info_.price.empty()) price.ChangeText(info_.price);
    gain.ChangeText(gainText(info_, m_GoldNum));
    heading.ChangeText(T::_("ShopTicketBuyConfirm#388"));
    // The second group is built now but hidden, so showSuccess() only has to swap the two.
    after_.show(false);
}

// Otherwise a consumption that comes after closing would still be counted as the purchase this
// window started.
void ShopTicketBuyConfirm::onClosed() {
    purchase_->forgetPending();
}

void ShopTicketBuyConfirm::OnNo() {
    CommonFunc::loadScreenIndicator(true);
    Hide();
    // The page may be gone or closed by now, and only an open one fetches its lists again.
    if (ShopTicket* page = shop_.shopTicket.get(); page && page->isOpen()) page->fetch();
}

// Shows start only when some are waiting and none is playing, so a running one is not started
// over. The page then fetches again, since the purchase may have changed what it lists.
void ShopTicketBuyConfirm::OnGacha() {
    CommonFunc::loadScreenIndicator(true);
    Hide();
    const StagingPlayer& staging = appManager().StagingPlayerObj;
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
    if (ShopTicket* page = shop_.shopTicket.get(); page && page->isOpen()) page->fetch();
}

// The receipt goes on as it came, even when empty: StorePurchase tells its forms apart.
void ShopTicketBuyConfirm::setTicketBuyAndroid(std::string receipt) {
    purchase_->consumed(std::move(receipt));
}

// The server's verdict can arrive after the player has closed the window, and then there is
// nothing to swap.
void ShopTicketBuyConfirm::showSuccess(bool wholeReceipt) {
    if (!isOpen()) return;
    before_.show(false);
    after_.show(true);
    explainText2->ChangeText(resultText(info_, m_GoldNum, wholeReceipt));
}

} // namespace grelo
