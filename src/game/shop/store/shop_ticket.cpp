/*
 * Sells gacha tickets and daily packs from one scrolling list and hands the chosen row to the
 * ticket confirmation. fetch creates the store session once and opens it; its ready callback runs
 * setList, which gathers ticket rows before pack rows and draws each through buildRow. The row
 * index ties a buy button to rows_, and dailypackNumber ties the jump buttons to the same order.
 * OnBuyConfirm checks a daily pack against those already running before it opens the window.
 * Receipts return from the session to that window.
 */
#include "game/shop/store/shop_ticket.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/shop/store/legal_documents.h"
#include "game/shop/store/store_session.h"
#include "game/shop/store/ticket_buy_confirm.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using AppDefine::ALL_DAILY_PACK_NAME;
using AppDefine::All_GACHA_TICKET_NAME;

constexpr float kRowHeight = 150;

// Picks the badge from the limit type and what is left in buyable. Type 4 with buyable 2 gives
// "count_01" and with buyable 1 "count_02"; type 4 with buyable 3 has no badge, so the result is
// null.
const char* limitBadge(const BillingItem& item) {
    if (item.limitType == 2 && item.buyable == 1) return "parts_gachaticket_count_03";
    if (item.limitType == 4 && item.buyable == 1) return "parts_gachaticket_count_02";
    if (item.limitType == 4 && item.buyable == 2) return "parts_gachaticket_count_01";
    return nullptr;
}

} // namespace

ShopTicket::ShopTicket(ShopScreen& shop) : shop_(shop) {}

// Without duplication, any running pack blocks and the first is returned; with it, only a pack of
// the same id does. For id 5 with packs 7 and 9 running, the answer is pack 7 without duplication
// and null with it. The pointer leads into the caller's vector, so it is good only while that
// vector stays unchanged.
const UserDailyPack* ShopTicket::blockingPack(int id, const std::vector<UserDailyPack>& running, bool duplication) {
    if (!duplication) return running.empty() ? nullptr : &running.front();
    const auto same = std::ranges::find(running, id, &UserDailyPack::id);
    return same == running.end() ? nullptr : &*same;
}

void ShopTicket::makeSession() {
    // Asks the confirmation window what it holds. It is called for each event, not once here,
    // because the player may go from a ticket to a pack within one session.
    const auto daily = [this] { return shop_.shopTicketBuyConfirm && shop_.shopTicketBuyConfirm->isDailyPack(); };
    session_ = node().add<StoreSession>(StoreSession::Host{
        .ready = bind(&ShopTicket::setList),
        .refused = bind([this] { shop_.open(ShopKind::None); }),
        .consumed = bind([this](const std::string& receipt) {
            // Handed over even when empty, which tells the purchase side to look for the receipt
            // in the store's file.
            if (shop_.shopTicketBuyConfirm) shop_.shopTicketBuyConfirm->setTicketBuyAndroid(receipt);
        }),
        .activityLost = bind(&ShopTicket::closeForHelp),
        .text =
            [daily](StoreSession::Event event) {
                using enum StoreSession::Event;
                const bool pack = daily();
                // Only the buying and history messages depend on this name; the others name the
                // tickets even while a pack is being bought.
                const std::string name = pack ? ALL_DAILY_PACK_NAME() : All_GACHA_TICKET_NAME();
                switch (event) {
                case ListRefused: return T::_("ShopTicket#2048", All_GACHA_TICKET_NAME());
                case ProductsRefused: return T::_("ShopTicket#1857", All_GACHA_TICKET_NAME());
                case ProductsFailed: return T::_("ShopTicket#1870", All_GACHA_TICKET_NAME());
                case BuyRefused: return pack ? T::_("ShopTicket#1884", name) : T::_("ShopTicket#1886", name);
                case BuyFailed: return pack ? T::_("ShopTicket#1899", name) : T::_("ShopTicket#1901", name);
                case HistoryRefused: return pack ? T::_("ShopTicket#1914", name) : T::_("ShopTicket#1916", name);
                case HistoryFailed: return pack ? T::_("ShopTicket#1929", name) : T::_("ShopTicket#1931", name);
                case ConsumeRefused: return T::_("ShopTicket#1955", All_GACHA_TICKET_NAME());
                case ConsumeFailed: return T::_("ShopTicket#1966", All_GACHA_TICKET_NAME());
                case ActivityLost: return T::_("ShopTicket#1976", All_GACHA_TICKET_NAME());
                }
                // Reached only by a value outside the cases above, which each return.
                return std::string();
            },
    });
}

void ShopTicket::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::ShopGold;
    view.picture("background", "window_gachaticket").at(0.5f, 0.5f);
    // The area is given by its centre and size, so half the size is added to the lower left
    // corner: 0.0164 + 0.8063 / 2 = 0.41955 across and 0.1145 + 0.7354 / 2 = 0.4822 up.
    const Rect area = view.within(view.box()).part({0.0164f + 0.8063f / 2, 0.1145f + 0.7354f / 2}, {0.8063f, 0.7354f});
    list_ = view.add<Scroller>("List",
                               ScrollerStyle{.area = area, .background = "parts_058", .markSlack = 0.3f * kRowHeight});
    explainListText = view.text("explainListText", "", 56).atPoint(area.centre());
    view.picture("titleImg", "parts_gachaticket_title_1").at(0, 1, Anchor::UpperLeft).moved(12, -8);

    view.button("backBtn", "button_138", bind([this] { shop_.open(ShopKind::None); }))
        .at(1, 1, Anchor::UpperRight)
        .moved(-12, -12)
        .sound("tap");
    view.button("gachaBtn", "button_cmd_002", [] { goToGacha(); }).at(0.9225f, 0.58f).sound("tap");
    // The node names of this button and the next do not tell their targets: this one opens the
    // charge page and "chargeBtn" opens the gold page.
    view.button("noChargeBtn", "button_cmd_004", bind([this] {
                    AppFunc::getGameData().m_shopTabKind = ShopTabKind::New;
                    shop_.open(ShopKind::Charge);
                }))
        .at(0.9225f, 0.465f)
        .sound("tap");
    view.button("chargeBtn", "button_cmd_005", bind([this] { shop_.open(ShopKind::Gold); }))
        .at(0.9225f, 0.35f)
        .sound("tap");
    view.button("dailypackBtn", "button_dailypack", bind(&ShopTicket::OnMoveList, true)).at(0.61f, 0.925f).sound("tap");
    view.button("gachaticketBtn", "button_gachaticket", bind(&ShopTicket::OnMoveList, false))
        .at(0.76f, 0.925f)
        .sound("tap");
    auto& frame = view.picture("algtBG", "parts_limit_frame").scaled(1.2f).at(0.9225f, 0.2275f);
    algtText = frame.inside().text("algtText", "", 58).bold().at(0.671f, 0.3921f);
    addLegalButtons(view, shop_, {"ShopTicket#1214", "ShopTicket#1215"}, {0.9225f, 0.85f}, bind([this] {
                        // Ends a glide by scrolling to where the list already stands.
                        if (list_) list_->scrollTo(list_->offset());
                    }));
}

void ShopTicket::fetch() {
    // The same session serves every later fetch, and session() relies on one having been made
    // here.
    if (!session_) makeSession();
    session_->open();
}

void ShopTicket::setList() {
    if (!list_) return;
    const StoreSession& session = *session_;
    // Refreshed with the rows, so the ticket count follows a purchase once the page is fetched
    // again.
    algtText->ChangeText(std::to_string(AppFunc::getUserData().m_algt));
    list_->clear();
    rows_.clear();
    // An item needs both sides: the server must still allow it and the store must know its
    // product.
    const auto sold = [&](const BillingItem& item) {
        return item.buyable != 0 && session.product(item.In_App_PurchaseId) != nullptr;
    };
    for (const BillingItem& item : session.billingItemList) {
        if (item.algt >= 1 && sold(item)) rows_.push_back(item);
    }
    // Taken between the two passes, so it is the number of ticket rows and also the index of the
    // first pack.
    const int tickets = static_cast<int>(rows_.size());
    for (const BillingItem& item : session.billingItemList) {
        // The test on algt keeps an item that carries tickets and is also a daily pack from being
        // listed twice.
        if (item.algt <= 0 && session.dailyPackList.contains(item.id) && sold(item)) rows_.push_back(item);
    }
    // With three tickets and two packs this is 3. Without packs it is 0, so the pack button goes
    // to the top instead of past the last ticket.
    dailypackNumber = static_cast<int>(rows_.size()) > tickets ? tickets : 0;
    // Drawn only after rows_ is complete, as buildRow gets a reference into it that further
    // additions could invalidate.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) buildRow(row, rows_[row], row >= tickets);
    explainListText->ChangeText(rows_.empty() ? T::_("ShopTicket#1038") : "");
    appManager().loadMaskActive(false);
}

// Draws one line from its item. `daily` changes only the frame and the placing of the banner and
// price; the buy button works the same for both kinds and carries just the row index.
void ShopTicket::buildRow(int row, const BillingItem& item, bool daily) {
    const View line = list_->append(fmt::format("line{}", row), kRowHeight);
    const char* frame = daily ? "parts_dailypack_win_01" : "parts_gachaticket_win_01_0";
    auto& base = line.frame(fmt::format("listBase{}", row), frame, line.box());
    const View cell = base.inside();
    // The product's banner along the top of the row, a little lower on a daily pack's.
    const bool small = item.imageVersion > 0;
    auto& picture = cell.picture("listNameImg", small ? "parts_gachaticket_sale" : "parts_gachaticket_sale_01");
    if (small) {
        picture.at(0.293f, 0.752f);
    } else {
        // Widens the banner to the full cell: a picture 400 wide in a cell of 800 is scaled by 2.
        picture.scaled(cell.width() / picture.width());
        // Measured down from the top edge by the picture's height: at a height of 100 the point
        // lies 55 below the top for a ticket and 70 for a pack.
        picture.atPoint({cell.box().centre().x, cell.box().yMax() - (daily ? 0.7f : 0.55f) * picture.height()});
    }
    picture.setShopTexture(item.imagePath, ItemKind::Gold, 0, TextureSizeKind::S, 0, item.imageVersion);
    // The banner names the product.
    cell.text("listName", item.name, 66).colored(Palette::white).at(0.02f, 0.8f, Anchor::MiddleLeft).hidden();
    const auto* product = session_->product(item.In_App_PurchaseId);
    cell.text("ticketList", product ? product->localizedPrice : "", 54)
        .at(0.8842f, small && !daily ? 0.7377f : 0.7777f);
    cell.text("textList", item.text, 42)
        .colored(Palette::white)
        .wrapped(0.7322f * cell.width())
        .at(0.013f, 0.2888f, Anchor::MiddleLeft);
    // Silent, since OnBuyConfirm plays the tap once the row has proved valid.
    cell.button("listBtn", "btn_buy_001", bind(&ShopTicket::OnBuyConfirm, row)).at(0.8842f, 0.2888f).silent();
    if (const char* badge = limitBadge(item)) cell.picture("buyebleList", badge).at(0.675f, 0.752f);
}

void ShopTicket::OnBuyConfirm(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    playSE("tap");
    const StoreSession& session = *session_;
    // Looks the item up again by store product, so the id used below for the pack check and the
    // purchase is that of the session's entry.
    const BillingItem& item = firstSoldAs(session.billingItemList, rows_[row].In_App_PurchaseId);
    // Both stay 0 for an item that is not a daily pack.
    int packGold = 0;
    int packNum = 0;
    if (const auto pack = session.dailyPackList.find(item.id); pack != session.dailyPackList.end()) {
        if (const UserDailyPack* running =
                blockingPack(item.id, session.validDailyPackList, session.enableDailyPackDuplication)) {
            // Stops here, before the confirmation opens. The message names the blocking pack,
            // which may be another than the tapped one, and num minus cnt: 30 and 12 give 18.
            return showError(
                T::_("ShopTicket#1366", ALL_DAILY_PACK_NAME(), running->name, running->num - running->cnt));
        }
        packGold = pack->second.gold;
        packNum = pack->second.num;
    }
    const auto* product = session.product(item.In_App_PurchaseId);
    // Passes the tickets held now beside those the item adds, so the window gets both numbers
    // without looking up the item.
    shop_.shopTicketBuyConfirm->setInfo({.productId = item.In_App_PurchaseId,
                                         .name = item.name,
                                         .price = product ? product->localizedPrice : "",
                                         .addTicket = item.algt,
                                         .ticketNum = AppFunc::getUserData().m_algt,
                                         .id = item.id,
                                         .addGold = item.gold,
                                         .dpGold = packGold,
                                         .dpNum = packNum});
}

void ShopTicket::OnMoveList(bool toPacks) {
    // Relies on each line being kRowHeight tall, as buildRow makes them: three ticket rows put the
    // first pack at 3 * 150 = 450.
    list_->scrollTo(toPacks ? static_cast<float>(dailypackNumber) * kRowHeight : 0);
}

void ShopTicket::closeForHelp() {
    // The window may not exist when the activity is lost, so it is hidden only if present; the
    // change of scene follows either way.
    if (shop_.shopTicketBuyConfirm) shop_.shopTicketBuyConfirm->Hide();
    CommonFunc::changeScene("Help");
}

} // namespace grelo
