/*
 * Carries out what the buttons of the right column ask for. Entering or leaving a selection sets
 * `viewScene_` and has `SetList` make the list anew, while the sale and the receipts are handed to
 * the pop-ups through the callbacks of `host`. The extension goes to its own window, which calls
 * back here to reload the tab.
 */
#include "game/home/warehouse/my_home_warehouse.h"

#include "engine/base/fault.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/master/item_values.h"
#include "game/home/home_screen.h"
#include "game/house/upgrade_window.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using Scene = myHomeWarehouse::Scene;
using ViewScene = myHomeWarehouse::ViewScene;

} // namespace

// The sale, the receipt of a chosen set, the extension and the clothes

void myHomeWarehouse::refreshSaleMarks() {
    for (const auto& each : grid_->cells()) {
        // A cell's id is its position in the shown list, the same index that `saleCounts_` uses.
        const int count = grelo::at(saleCounts_, each->id);
        Node* plate = each->node().FindDeep("listSaleBG", Node::IncludeInactive);
        Node* text = each->node().FindDeep("listSaleText", Node::IncludeInactive);
        // Cells without a sale mark are passed over.
        if (!plate || !text) continue;
        plate->setActive(count > 0);
        text->get<GUI3DTextBase>()->ChangeText(count > 0 ? T::_("myHomeWarehouse#5619", count) : "");
    }
}

void myHomeWarehouse::OnSale() {
    viewScene_ = ViewScene::SelectSale;
    cursorId_ = -1;
    SetList(true);
}

void myHomeWarehouse::OnBack() {
    viewScene_ = ViewScene::None;
    SetList(true);
}

// `saleCounts_` runs parallel to `shown_`, which leads on to the entry in `cells_`. The ids and
// nums get one entry for each chosen cell, and the ranks do so only for crops, staying empty on
// other tabs. With nothing chosen, an empty sale is still handed over.
void myHomeWarehouse::OnDepend() {
    WarehouseHost::Sale sale{.tab = tab()};
    for (std::size_t p = 0; p < saleCounts_.size(); ++p) {
        const int count = saleCounts_[p];
        if (count <= 0) continue;
        const GridCell& cell = cells_.at(shown_[p]);
        ItemKind priced = itemKind();
        if (tab() == WarehouseKind::Crop) {
            // A crop's price depends on its rank as well, so the rank decides the kind it is
            // priced as.
            priced = cropItemKind(cell.rank);
            sale.ranks.push_back(static_cast<int>(cell.rank));
        }
        sale.ids.push_back(cell.itemId);
        sale.nums.push_back(count);
        sale.pieces += count;
        // Widening the count first keeps a large product from overflowing an int. Three pieces at
        // 50 and two at 120 make 5 pieces and 390.
        sale.money += static_cast<std::int64_t>(count) * CommonFunc::getItemSaleVale(priced, cell.itemId);
    }
    host.sell(sale);
}

void myHomeWarehouse::OnChoose() {
    if (tutoCursor_) tutoCursor_->setActive(false);
    viewScene_ = ViewScene::SelectReceive;
    SetList(true);
}

void myHomeWarehouse::OnChooseBack() {
    viewScene_ = ViewScene::None;
    SetList(true);
}

void myHomeWarehouse::OnChooseDecide() {
    host.receiveChosen(chooseGiftIdxs_);
}

void myHomeWarehouse::OnBundle() {
    // The arrow pointed at this button, so its lesson ends with the tap.
    if (tutoCursor_) tutoCursor_->setActive(false);
    host.receivePage(grid_->pageNum());
}

void myHomeWarehouse::OnLongBundle() {
    host.receiveSavedPage(grid_->pageNum());
}

void myHomeWarehouse::OnWarehouseAddBtn() {
    // A refusal reloads the tab as a purchase does, but without the message of success.
    addWarehouseWnd_->offer({.keys = {.price = "myHomeWarehouse#5241",
                                      .question = "myHomeWarehouse#5237",
                                      .levelShort = "myHomeWarehouse#5259",
                                      .maxed = "myHomeWarehouse#5267",
                                      .goldShort = "myHomeWarehouse#5277",
                                      .refusals = {"myHomeWarehouse#6924", "myHomeWarehouse#6927",
                                                   "myHomeWarehouse#6930", "myHomeWarehouse#6933"},
                                      .goldShortMore = "myHomeWarehouse#5278"},
                             .onEnd = {},
                             .onBought = bind(&myHomeWarehouse::afterExtension),
                             .afterRefusal = bind(&myHomeWarehouse::reloadShownTab)});
}

void myHomeWarehouse::afterExtension() {
    reloadShownTab();
    showMessage(T::_("myHomeWarehouse#6894"));
    // Shows that the reply queued play now rather than wait for another screen.
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // Playback is started only when something is queued and nothing is playing yet.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
}

void myHomeWarehouse::OnClothes() {
    playSE("tap");
    // The warehouse is switched off before the clothes are shown in its place.
    setActive(false);
    home_.showClothes();
}

} // namespace grelo
