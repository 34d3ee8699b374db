/*
 * Sells several lines with one command: setItem stores them, the window shows their pieces and
 * value, and Yes sends them, after one more question if a line is valuable. The reply turns the
 * same window into a result page, using text and buttons that InitView has already built. The end
 * button and a refused sale both close the window and reload the tab, while No only closes it. The
 * tab and the lines are set before opening and stay unchanged until the next setItem.
 */
#include "game/home/items/multi_sale_popup.h"

#include <algorithm>

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/records/items.h"
#include "game/home/items/sell_final_confirm.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace AppDefine;

const char* resultKey(WarehouseKind kind) {
    switch (kind) {
    case WarehouseKind::Crop: return "myHomeWarehouseSelectSalePopup#566";
    case WarehouseKind::Object: return "myHomeWarehouseSelectSalePopup#598";
    case WarehouseKind::Avatar: return "myHomeWarehouseSelectSalePopup#629";
    default: return "myHomeWarehouseSelectSalePopup#661";
    }
}

// Counts what the reply lists as sold, not what was asked for. Crop rows have their own record
// type and so their own parser; rows with counts 3 and 2 give 5 either way.
int piecesSold(WarehouseKind kind, const Json& rows) {
    int pieces = 0;
    if (kind == WarehouseKind::Crop) {
        std::vector<CropSellInfo> sold;
        setCropSellInfo(sold, rows);
        for (const CropSellInfo& line : sold) pieces += line.num;
    } else {
        std::vector<SellInfo> sold;
        setObjectSellInfo(sold, rows);
        for (const SellInfo& line : sold) pieces += line.num;
    }
    return pieces;
}

} // namespace

MultiSalePopup::MultiSalePopup(WarehouseLink& warehouse)
    : Popup({.size = {0.50375f, 0.62291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse) {}

void MultiSalePopup::setItem(WarehouseKind kind, std::vector<SaleLine> lines) {
    m_wareKind = kind;
    // If no line is left, the window still opens and shows 0 pieces worth 0.
    std::erase_if(lines, [](const SaleLine& line) { return line.num < 1; });
    lines_ = std::move(lines);
    open();
}

void MultiSalePopup::InitView(const View& view) {
    int pieces = 0;
    for (const SaleLine& line : lines_) pieces += line.num;
    explainText_0 = view.text("explainText_0", T::_("myHomeWarehouseSelectSalePopup#214", MONEY_UNIT()), 56)
                        .wrapped(0.85f * view.width())
                        .at(0.5f, 0.5f);
    explainText_0->ChangeText(
        T::_("myHomeWarehouseSelectSalePopup#433", pieces, saleValue(m_wareKind, lines_), MONEY_UNIT()));
    // Built hidden so that the reply only has to fill it in and swap it with the first text.
    explainText_1 = view.text("explainText_1", T::_("myHomeWarehouseSelectSalePopup#225", MONEY_UNIT()), 56)
                        .wrapped(0.85f * view.width())
                        .at(0.5f, 0.6f)
                        .hidden();
    // Yes and No share a group so that one call removes both when the result appears.
    buttons_ = view.group("buttons");
    buttons_.button("noBtn", "button_023", bind(&MultiSalePopup::leave)).at(0.25f, 0.16f).sound("back");
    buttons_.button("yesBtn", "button_022", bind(&MultiSalePopup::OnYes)).at(0.75f, 0.16f).sound("ok");
    endBtn_ = view.button("endBtn", "button_193", bind(&MultiSalePopup::OnEnd)).at(0.5f, 0.16f).sound("back").hidden();
}

void MultiSalePopup::OnYes() {
    CommonFunc::loadScreenIndicator(true);
    // One valuable line is enough to ask about the whole sale. The rank counts for crops only;
    // other tabs pass Seed.
    const bool valuable = std::ranges::any_of(lines_, [this](const SaleLine& line) {
        return SellFinalConfirm::Check(line.id, m_wareKind,
                                       m_wareKind == WarehouseKind::Crop ? line.rank : CropRankEnum::Seed);
    });
    if (!valuable) return sell();
    // Spawned beside this pop-up, which stays open underneath. A No there just returns the player
    // to this window with its lines intact.
    MultiSellFinalConfirm::Instantiate(*node().parent()).ask(bind(&MultiSalePopup::sell));
}

void MultiSalePopup::sell() {
    // A tab without a sale command sends nothing.
    const SaleCommand* sale = saleCommandOf(m_wareKind);
    if (!sale) return;
    command(sale->api, {{sale->field, saleField(m_wareKind, lines_)}})
        .refusal(1, T::_("myHomeWarehouseSelectSalePopup#697"))
        .refusal(2, T::_("myHomeWarehouseSelectSalePopup#700", POSSESS_NAME()))
        .refusal(3, T::_("myHomeWarehouseSelectSalePopup#703"))
        .otherwise(T::_("myHomeWarehouseSelectSalePopup#706"))
        .afterRefusal(bind(&MultiSalePopup::OnEnd))
        .send(bind(&MultiSalePopup::getRequestSell));
}

void MultiSalePopup::getRequestSell(const Json& reply) {
    playSE("sale");
    buttons_.show(false);
    explainText_0->hide();
    // Pieces and sum both come from the reply, so the result can differ from the estimate shown
    // before.
    explainText_1->ChangeText(
        T::_(resultKey(m_wareKind), piecesSold(m_wareKind, reply["sold"]), reply["sum"].asInt64(0), MONEY_UNIT()));
    explainText_1->show();
    endBtn_->show();
}

void MultiSalePopup::OnEnd() {
    leave();
    reloadWarehouse();
}

void MultiSalePopup::reloadWarehouse() {
    warehouse_.reloadItems(m_wareKind);
}

void MultiSalePopup::leave() {
    Hide();
    // Waiting stagings start once the window is hidden, but not while one is already playing.
    if (!appManager().StagingPlayerObj.IsEmptyStagingList() && !appManager().StagingPlayerObj.IsPlayStage())
        appManager().StagingAction();
}

} // namespace grelo
