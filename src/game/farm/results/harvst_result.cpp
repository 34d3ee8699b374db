/*
 * Lists the harvest by crop and rank, and on a single farm lets the player sell it or buy more
 * room. The rows belong to the farm behind parentBase and are read again at each drawing, so the
 * reply to a sale writes its prices into them and redraws the list. kind_ chooses the texts, the
 * sizes and the controls under the list. The close button ends in the caller's onEnd_, while the
 * warehouse button ends in a reload of the farm.
 */
#include "game/farm/results/harvst_result.h"

#include <fmt/ranges.h>

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/io/enum_names.h"
#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/farm/actions/batch_guide.h"
#include "game/house/upgrade_window.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace AppDefine;

// Kept in a row's sold field in place of a price, so a price of 0 still counts as sold.
constexpr std::int64_t notSold = -1;
constexpr float buttonRow = 0.12f;

/// What differs between the farm kinds. The texts are message keys.
struct Variant {
    float width;
    int rowFont;
    /// The sale state of a row sold for more than a billion.
    int bigSoldFont;
    // The headline takes no arguments on a single farm, but the money and its unit on a shared
    // one.
    const char *headline, *note, *rank, *count, *nothing, *unsold, *sold;
    /// The money line of a shared farm before the takings fill it, with the money's unit.
    const char* blankTakings = nullptr;
};

// Indexed by HarvstResult::Kind, so the order must stay Single, Couple, Resort. The first entry
// leaves blankTakings null, which is fine as long as only addSharedFarmNotes reads it.
constexpr Variant variants[] = {
    {0.40962f, 40, 37, "HarvstResult#273", "HarvstResult#369", "HarvstResult#518", "HarvstResult#531",
     "HarvstResult#546", "HarvstResult#547", "HarvstResult#548"},
    {0.45962f, 42, 40, "HarvstCoupleResult#538", "HarvstCoupleResult#339", "HarvstCoupleResult#473",
     "HarvstCoupleResult#486", "HarvstCoupleResult#501", "HarvstCoupleResult#502", "HarvstCoupleResult#503",
     "HarvstCoupleResult#269"},
    {0.45962f, 42, 42, "HarvstResortResult#537", "HarvstResortResult#340", "HarvstResortResult#474",
     "HarvstResortResult#487", "HarvstResortResult#501", "HarvstResortResult#502", "HarvstResortResult#503",
     "HarvstResortResult#270"},
};

constexpr WarehouseOffer::Keys warehouseKeys{
    .price = "HarvstResult#726",
    .question = "HarvstResult#727",
    .levelShort = "HarvstResult#736",
    .maxed = "HarvstResult#743",
    .goldShort = "HarvstResult#752",
    .refusals = {"HarvstResult#1063", "HarvstResult#1066", "HarvstResult#1069", "HarvstResult#1072"},
};

const Variant& variantOf(HarvstResult::Kind kind) {
    return variants[static_cast<int>(kind)];
}

// Names and values are paired by position, so a new rank must go into both lists at the same
// place.
std::string rankName(CropRankEnum rank) {
    using enum CropRankEnum;
    return EnumNames("Seed, B, A, S", {Seed, B, A, S}).nameOf(static_cast<int>(rank));
}

std::string saleState(const Variant& variant, const CropHarvstInfo& row) {
    // Tested before the price, so an empty row never reads as waiting for sale.
    if (row.num < 1) return T::_(variant.nothing);
    return row.sold == notSold ? T::_(variant.unsold) : T::_(variant.sold, row.sold, MONEY_UNIT());
}

bool isForSale(const CropHarvstInfo& row) {
    return row.sold == notSold && row.num > 0;
}

// Writes each unsold row as id, rank number and count: 10 of crop 5 at rank 2 and 3 of crop 7 at
// rank 1 give "[[5,2,10],[7,1,3]]".
std::string unsoldRows(const std::vector<CropHarvstInfo>& rows) {
    std::vector<std::string> unsold;
    for (const CropHarvstInfo& row : rows) {
        if (row.sold == notSold)
            unsold.push_back(fmt::format("[{},{},{}]", row.id, static_cast<int>(row.rank), row.num));
    }
    return fmt::format("[{}]", fmt::join(unsold, ","));
}

bool isHarvestGuided() {
    const TutorialQuestKind quest = AppFunc::getGameData().m_tutorialKindId;
    return quest == TutorialQuestKind::Harvest || quest == TutorialQuestKind::ReviewHarvest;
}

} // namespace

// The base is built before kind_ is set, so its width has to come from the parameter.
HarvstResult::HarvstResult(HarvestHost& farm, Kind kind)
    : CropListPopup({.size = {variantOf(kind).width, 0.79791f}, .frame = "window_029", .layer = LayerName::GUI}),
      parentBase(farm),
      kind_(kind) {}

void HarvstResult::show(std::int64_t money, Action onEnd) {
    money_ = money;
    onEnd_ = std::move(onEnd);
    open();
}

void HarvstResult::InitView(const View& view) {
    view.picture("title", "parts_070").at(0.5f, 0.95f);
    // The first plate is centred at 0.7 of the height.
    addList(parentBase.harvestRows().size(), "parts_069", 0.7f + 0.069f, 0.3f);
    explainText = view.text("explainText", T::_(variantOf(kind_).note, ITEM_KIND_CROP_NAME()), 44)
                      .at(0.5f, 0.25f, Anchor::UpperCenter)
                      .colored(Palette::red)
                      .fitted(0.88f * view.width());
    if (kind_ == Kind::Single) {
        addSaleControls(view);
    } else {
        addSharedFarmNotes(view);
    }
}

void HarvstResult::addSaleControls(const View& view) {
    // The note stays hidden until a sale has gone through; getRequestCropSale shows it.
    explainText->hide();
    view.text("explainText00", T::_(variantOf(kind_).headline), 40)
        .at(0.5f, 0.88f, Anchor::UpperCenter)
        .fitted(0.88f * view.width())
        .shown(money_ > 0);
    // Set on a single farm alone. The reply handler can use it without a test because a sale
    // starts only from this button.
    saleBtn = view.button("saleBtn", "button_199", bind(&HarvstResult::OnSale))
                  .at(0.2f, buttonRow)
                  .sound("tap")
                  .shown(std::ranges::any_of(parentBase.harvestRows(), isForSale));
    view.button("warehouseBtn", "button_203", bind(&HarvstResult::OnWarehouse)).at(0.5f, buttonRow).sound("tap");
    const auto& endBtn = addEndButton(view, 0.8f);
    if (isHarvestGuided()) pointAt(view, endBtn, {0.9f, 0});
}

void HarvstResult::addSharedFarmNotes(const View& view) {
    const Variant& variant = variantOf(kind_);
    // Made and fitted with the blank text first, then filled with the takings.
    view.text("explainText00", T::_(variant.blankTakings, MONEY_UNIT()), 42)
        .at(0.5f, 0.88f, Anchor::UpperCenter)
        .bold()
        .fitted(0.88f * view.width())
        .ChangeText(T::_(variant.headline, money_, MONEY_UNIT()));
    addEndButton(view, 0.5f);
}

GUI3DTextureBase& HarvstResult::addEndButton(const View& view, float x) {
    return view.button("endBtn", "button_183", bind(&HarvstResult::OnEnd)).at(x, buttonRow).sound("tap");
}

void HarvstResult::fillRow(const View& row, std::size_t index) {
    const Variant& variant = variantOf(kind_);
    const CropHarvstInfo& crop = at(parentBase.harvestRows(), index);
    const int font = variant.rowFont;
    addCrop(row, crop.id, font);
    row.text("rank", T::_(variant.rank, rankName(crop.rank)), font).at(textRight, upperLine, Anchor::MiddleRight);
    row.text("num", T::_(variant.count, crop.num), font).at(textLeft, lowerLine, Anchor::MiddleLeft);
    constexpr std::int64_t billion = 1'000'000'000;
    // Exactly 1,000,000,000 keeps the row's font and 1,000,000,001 takes the other one. An unsold
    // row holds -1 and so keeps the row's font too.
    row.text("info", saleState(variant, crop), crop.sold > billion ? variant.bigSoldFont : font)
        .at(textRight, lowerLine, Anchor::MiddleRight)
        .fitted(0.48f * row.width());
}

void HarvstResult::OnEnd() {
    Hide();
    onEnd_();
}

// Sends all rows still unsold in one request, not just those on the visible page. Any refusal
// leads back to the main farm.
void HarvstResult::OnSale() {
    command("user.sell_crop", {{"crop", unsoldRows(parentBase.harvestRows())}})
        .refusal(1, T::_("HarvstResult#990", ITEM_KIND_CROP_NAME()))
        .refusal(2, T::_("HarvstResult#993", POSSESS_NAME()))
        .refusal(3, T::_("HarvstResult#996"))
        .otherwise(T::_("HarvstResult#999", ITEM_KIND_CROP_NAME()))
        .afterRefusal(goTo("MainFarm"))
        .send(bind(&HarvstResult::getRequestCropSale));
}

void HarvstResult::getRequestCropSale(const Json& reply) {
    std::vector<CropSellInfo> sales;
    setCropSellInfo(sales, reply["sold"]);
    auto& rows = parentBase.harvestRows();
    for (const CropSellInfo& sale : sales) {
        // Id and rank are both needed, since one crop has a row for each rank. A sale without a
        // matching row is passed over, and a row without a sale stays unsold.
        const auto row = std::ranges::find_if(
            rows, [&sale](const CropHarvstInfo& crop) { return crop.id == sale.id && crop.rank == sale.rank; });
        if (row != rows.end()) row->sold = sale.price;
    }
    // Has to follow the loop above, as it redraws the rows with their new prices.
    showFirstPage();
    explainText->show();
    saleBtn->hide();
    // A sale that brought in nothing still updates the list, but without the flying money and the
    // sound.
    if (reply["sum"].asInt64(0) > 0) {
        parentBase.showMoneyEffect();
        playSE("sale");
    }
}

// Hides the list without running onEnd_; both ways out of the offer reload the farm instead.
void HarvstResult::OnWarehouse() {
    Hide();
    parentBase.warehouseWindow().offer({.keys = warehouseKeys,
                                        .onEnd = bind(&HarvstResult::reloadFarm),
                                        .onBought = bind(&HarvstResult::finishExtension)});
}

// Needed even when the player declines: the list is already hidden and nothing else would carry
// the farm on.
void HarvstResult::reloadFarm() {
    parentBase.reload();
}

// The same reload after a purchase, with a message to confirm it.
void HarvstResult::finishExtension() {
    parentBase.reload();
    showMessage(T::_("HarvstResult#1038"));
}

} // namespace grelo
