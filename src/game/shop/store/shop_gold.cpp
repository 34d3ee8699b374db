/*
 * Lists the gold packs that can be bought and passes a tapped one to the confirmation window.
 * fetch creates the store session once and opens it; when the session is ready, setList filters
 * its items and lays them out two to a line. A tap finds the item again in the session and opens
 * ShopGoldBuyConfirm, which buys through this same session. The consumed receipt travels back
 * through the session's callback to that window. session() may be used only after the first fetch,
 * since the session does not exist before it.
 */
#include "game/shop/store/shop_gold.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/shop/store/gold_buy_confirm.h"
#include "game/shop/store/legal_documents.h"
#include "game/shop/store/store_session.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float kRowWidth = 360;
constexpr float kRowHeight = 150;

} // namespace

ShopGold::ShopGold(ShopScreen& shop) : shop_(shop) {}

// Wires the session's events to the page: a ready list draws the rows, a refusal leaves the page,
// and a lost activity leads to the help scene.
void ShopGold::makeSession() {
    session_ = &node().add<StoreSession>(StoreSession::Host{
        .ready = bind(&ShopGold::setList),
        .refused = bind([this] { shop_.open(ShopKind::None); }),
        .consumed = bind([this](const std::string& receipt) {
            // Goes to the window whether or not it is open, since a receipt can also belong to a
            // purchase that the window did not start.
            if (shop_.shopGoldBuyConfirm) shop_.shopGoldBuyConfirm->setGoldBuyAndroid(receipt);
        }),
        .activityLost = bind(&ShopGold::closeForHelp),
        .text =
            [](StoreSession::Event event) {
                using enum StoreSession::Event;
                // The starting value covers an event outside the cases below, so the key is never
                // null.
                const char* key = "ShopGold#1562";
                switch (event) {
                case ListRefused: key = "ShopGold#1562"; break;
                case ProductsRefused: key = "ShopGold#1382"; break;
                case ProductsFailed: key = "ShopGold#1395"; break;
                case BuyRefused: key = "ShopGold#1408"; break;
                case BuyFailed: key = "ShopGold#1419"; break;
                case HistoryRefused: key = "ShopGold#1430"; break;
                case HistoryFailed: key = "ShopGold#1441"; break;
                case ConsumeRefused: key = "ShopGold#1464"; break;
                case ConsumeFailed: key = "ShopGold#1475"; break;
                case ActivityLost: key = "ShopGold#1485"; break;
                }
                return T::_(key, AppDefine::GOLD_NAME());
            },
    });
}

// The ticket page takes what this one leaves out: items with algt of 1 or more, and the daily
// packs. Only a buyable of exactly 0 counts as sold out.
bool ShopGold::isListed(const BillingItem& item, const std::map<int, DailyPack>& dailyPacks) {
    return item.algt <= 0 && !dailyPacks.contains(item.id) && item.buyable != 0;
}

void ShopGold::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::ShopGold;
    auto& background = view.picture("background", "window_026").at(0.5f, 0.5f);
    list_ = view.add<Scroller>("List", ScrollerStyle{.area = view.part({0.4878f, 0.4953f}, {0.66379f, 0.7905f}),
                                                     .background = "parts_058",
                                                     .markSlack = 0.7f * kRowHeight});
    explainListText = view.text("explainListText", "", 56).at(0.4878f, 0.4953f);
    view.text("explainText", T::_("ShopGold#317", AppDefine::GOLD_NAME()), 56)
        .wrapped(0.45f * background.width())
        .at(0.25f, 0.925f);

    constexpr float right = 0.91f;
    view.button("backBtn", "button_138", bind([this] { shop_.open(ShopKind::None); }))
        .at(1, 1, Anchor::UpperRight)
        .moved(-12, -12)
        .sound("tap");
    view.button("gachaBtn", "button_cmd_002", [] { goToGacha(); }).at(right, 0.66f).sound("tap");
    view.button("noChargeBtn", "button_cmd_003", bind([this] {
                    AppFunc::getGameData().m_shopTabKind = ShopTabKind::New;
                    shop_.open(ShopKind::NoCharge);
                }))
        .at(right, 0.5f)
        .sound("tap");
    view.button("chargeBtn", "button_cmd_004", bind([this] {
                    AppFunc::getGameData().m_shopTabKind = ShopTabKind::New;
                    shop_.open(ShopKind::Charge);
                }))
        .at(right, 0.34f)
        .sound("tap");
    addLegalButtons(view, shop_, {"ShopGold#810", "ShopGold#811"}, {0.078f, 0.33f}, bind([this] {
                        // Scrolling to the present offset keeps the list where it is and ends its
                        // glide before the document covers it.
                        if (list_) list_->scrollTo(list_->offset());
                    }));
    // The store sells no chips here: their count is built for the page but not drawn.
    view.text("chipText", T::_("ShopGold#527", AppFunc::player().goldChip), 58)
        .at(0.97f, 0.12f, Anchor::MiddleRight)
        .hidden();
}

void ShopGold::fetch() {
    // The session is made once and kept; later calls only open it again.
    if (!session_) makeSession();
    session_->open();
}

void ShopGold::setList() {
    // The session can report before the view has built its list; there is nothing to fill then.
    if (!list_) return;
    list_->clear();
    // Cleared together with the list, because each button holds an index into rows_.
    rows_.clear();
    const StoreSession& session = *session_;
    for (const BillingItem& item : session.billingItemList) {
        if (!isListed(item, session.dailyPackList)) continue;
        // The store does not sell everything that the server offers.
        if (session.product(item.In_App_PurchaseId)) rows_.push_back(item);
    }
    // Centres the two columns: a content width of 800 leaves 800 - 720 = 80, so 40 on each side.
    const float margin = (list_->content().width() - 2 * kRowWidth) / 2;
    for (int row = 0; row < static_cast<int>(rows_.size()); row += 2) {
        const View line = list_->append(fmt::format("line{}", row / 2), kRowHeight);
        for (int column = 0; column < 2 && row + column < static_cast<int>(rows_.size()); ++column) {
            const int index = row + column;
            const BillingItem& item = rows_[index];
            const auto* product = session.product(item.In_App_PurchaseId);
            auto& plate = line.button(fmt::format("listBase{}", index), "parts_081", bind(&ShopGold::OnListTap, index));
            // Plates are placed from the line's upper left corner; with a margin of 40 the second
            // column starts at 40 + 360 = 400.
            plate.atPoint(line.box().at({0, 1}) + Vec2(margin + static_cast<float>(column) * kRowWidth, 0),
                          Anchor::UpperLeft);
            // OnListTap plays the sound itself, after checking the row.
            plate.silent();
            const View cell = plate.inside();
            auto& picture = cell.picture("listImg", "item_s").at(0.2007f, 0.5f);
            picture.sized(0.3377f * cell.width(), 0.8932f * cell.height());
            picture.setShopTexture(item.imagePath, ItemKind::Gold, 0, TextureSizeKind::S, 0, item.imageVersion);
            cell.text("nameList", item.name, 38).bold().fitted(0.6f * cell.width()).at(0.6728f, 0.8f);
            cell.text("goldList", product ? product->localizedPrice : "", 42)
                .bold()
                .fitted(0.55f * cell.width())
                .at(0.96f, 0.55f, Anchor::MiddleRight);
            cell.text("textList", item.text, 42)
                .wrapped(0.5531f * cell.width())
                .fitted(0.5531f * cell.width(), 0.3f * cell.height())
                .at(0.3936f, 0.38f, Anchor::UpperLeft);
        }
    }
    // Set on each rebuild, so the notice of an empty list goes away once there are rows again.
    explainListText->ChangeText(rows_.empty() ? T::_("ShopGold#669", AppDefine::GOLD_NAME()) : "");
    appManager().loadMaskActive(false);
}

void ShopGold::OnListTap(int row) {
    // The index was bound when the button was built, so it is checked against the present rows.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    playSE("tap");
    // The purchase uses the session's own entry for this store product, found by product id,
    // instead of the row's copy. Its id can therefore differ from the row's if several items share
    // a product.
    const BillingItem& item = firstSoldAs(session_->billingItemList, rows_[row].In_App_PurchaseId);
    const auto* product = session_->product(item.In_App_PurchaseId);
    shop_.shopGoldBuyConfirm->setInfo(item, product ? product->localizedPrice : "");
}

void ShopGold::closeForHelp() {
    // The confirmation leaves before the scene changes, so it does not stand over the way to the
    // help scene.
    if (shop_.shopGoldBuyConfirm) shop_.shopGoldBuyConfirm->Hide();
    CommonFunc::changeScene("Help");
}

} // namespace grelo
