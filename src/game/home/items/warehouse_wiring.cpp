/*
 * Joins the warehouse screen and the item and gift pop-ups in both directions. connect() fills the
 * warehouse's host with bound methods, so a tap, a receipt or a sale there ends in a setItem or
 * setInfo call on a pop-up. The other way round, the pop-ups call the WarehouseLink overrides,
 * which become scene steps of the warehouse or reads of its state. The handlers rely on items_ and
 * gifts_, which connect() sets before it installs them.
 */
#include "game/home/items/warehouse_wiring.h"

#include "engine/base/fault.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/items/item_popups.h"
#include "game/home/warehouse/my_home_warehouse.h"

namespace grelo {
namespace {

using Scene = myHomeWarehouse::Scene;

// Pairs the lists by index and stops at the shorter of ids and nums. Ranks may be shorter still:
// with three ids, three nums and one rank, the last two lines get Seed.
std::vector<SaleLine> linesOf(const WarehouseHost::Sale& sale) {
    std::vector<SaleLine> lines;
    for (std::size_t i = 0; i < sale.ids.size() && i < sale.nums.size(); ++i) {
        const auto rank = i < sale.ranks.size() ? static_cast<CropRankEnum>(sale.ranks[i]) : CropRankEnum::Seed;
        lines.push_back({.id = sale.ids[i], .rank = rank, .num = sale.nums[i]});
    }
    return lines;
}

} // namespace

// Only the addresses are kept, so both sets must outlive this component.
void WarehouseWiring::connect(ItemPopups& items, GiftPopups& gifts) {
    items_ = &items;
    gifts_ = &gifts;
    WarehouseHost& host = warehouse_.host;
    host.openItem = bind(&WarehouseWiring::openItem);
    host.openPresent = bind(&WarehouseWiring::openPresent);
    host.openSavedItem = bind(&WarehouseWiring::openSavedItem);
    host.receivePage = bind(&WarehouseWiring::receivePage);
    host.receiveSavedPage = bind(&WarehouseWiring::receiveSavedPage);
    host.receiveChosen = bind(&WarehouseWiring::receiveChosen);
    host.sell = bind(&WarehouseWiring::sell);
}

void WarehouseWiring::openItem(const WarehouseHost::ItemTap& tap) {
    const GridCell& cell = tap.cell;
    // A picture-book tap carries where the item can be had, so it takes another setter and skips
    // the lock and rank.
    if (tap.pictureBook) {
        return items_->myWareConfirm->setPictureBookItem(cell.itemId, cell.num,
                                                         static_cast<ObtainableID>(tap.obtainableId), tap.gachaId);
    }
    items_->myWareConfirm->setItem(cell.itemId, tap.tab, cell.num, cell.isLock, cell.rank, cell.kind);
}

void WarehouseWiring::openPresent(int position, int sender) {
    gifts_->myWareMove->setItem(position, sender);
}

void WarehouseWiring::openSavedItem(int position) {
    gifts_->myWareValu->setItem(position);
}

void WarehouseWiring::receivePage(int page) {
    gifts_->myWareMoveBundle->setInfo(page);
}

void WarehouseWiring::receiveSavedPage(int page) {
    gifts_->myWareValuBundle->setInfo(page);
}

void WarehouseWiring::receiveChosen(const std::vector<std::int64_t>& idxs) {
    gifts_->myWareMoveChoose->setInfo(idxs);
}

void WarehouseWiring::sell(const WarehouseHost::Sale& sale) {
    items_->myWareSelectSalePopup->setItem(sale.tab, linesOf(sale));
}

void WarehouseWiring::reloadItems(WarehouseKind tab) {
    warehouse_.setScene(Scene::SetItem, tab, 0);
}

void WarehouseWiring::reloadPresents(int page) {
    warehouse_.setScene(Scene::SetPresent, WarehouseKind::ALL, page);
}

void WarehouseWiring::reloadSavedItems(int page) {
    warehouse_.setScene(Scene::SetSavedItem, WarehouseKind::ALL, page);
}

void WarehouseWiring::redraw(int page) {
    warehouse_.setScene(Scene::Update, WarehouseKind::ALL, page);
}

// itemGiftInfos() gives positions in the user's gift list, not gifts. The gifts are copied out, so
// the result does not change when that list is fetched again.
std::vector<UserGift> WarehouseWiring::shownGifts() const {
    std::vector<UserGift> shown;
    const auto& box = AppFunc::getUserData().m_gift;
    for (const int position : warehouse_.itemGiftInfos()) shown.push_back(at(box, position));
    return shown;
}

const std::vector<FriendUser>& WarehouseWiring::presentSenders() const {
    return warehouse_.presentFriendUsers();
}

int WarehouseWiring::pageNum() const {
    return warehouse_.pageNum();
}

bool WarehouseWiring::moreListed() const {
    return warehouse_.moreFlag();
}

void WarehouseWiring::hide() {
    warehouse_.setActive(false);
}

} // namespace grelo
