/*
 * Turns taps, holds and typed keywords on the warehouse screen into changes of its state. Sorts,
 * filters and categories adjust the tools, go back to page 0 and call SetList, while changing tab
 * or gift order reloads through setScene. A tap on an entry picks it in the sale and receive modes
 * and otherwise opens it through host. Looking up avatar details and locking need the server, so
 * they run as tasks in asking_ and do not start while a load or another such task is running.
 */
#include "game/home/warehouse/my_home_warehouse.h"

#include <algorithm>
#include <charconv>

#include "engine/base/fault.h"
#include "engine/io/json.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/home/warehouse/warehouse_layout.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace warehouse_layout;
using Scene = myHomeWarehouse::Scene;
using ViewScene = myHomeWarehouse::ViewScene;

/// The ids of "user.lock_item"'s "target" come as texts.
int lockTarget(const Json& target) {
    const std::string text = target.asText();
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text has to be a number. For "12a" the parsing stops at the third character, short
    // of the end, and an empty text fails outright, so both throw.
    if (error != std::errc() || end != text.data() + text.size()) throw Fault("a lock target is not an id");
    return id;
}

} // namespace

// Handlers

void myHomeWarehouse::OnTab(int index) {
    const WarehouseKind kind = grelo::at(topTabs, index).kind;
    // Tapping the open tab again changes nothing, so its page, category and keyword stay.
    if (kind == tab()) return;
    // The new kind is stored before the reload, because reloadShownTab chooses its scene by tab().
    AppFunc::getGameData().m_warehouseKind = kind;
    setListSetting();
    viewScene_ = ViewScene::None;
    tools_.resetCategories();
    tools_.clearKeyword(false);
    tools_.pictureBookCheck = false;
    setTabLeft();
    reloadShownTab();
}

void myHomeWarehouse::reloadShownTab() {
    // Presents and valuables each have a scene of their own and need no kind, so they pass ALL.
    // The other tabs share one scene and are told apart by the kind.
    switch (tab()) {
    case WarehouseKind::Gift: setScene(Scene::SetPresent, WarehouseKind::ALL, 0); break;
    case WarehouseKind::Valuable: setScene(Scene::SetSavedItem, WarehouseKind::ALL, 0); break;
    default: setScene(Scene::SetItem, tab(), 0); break;
    }
}

void myHomeWarehouse::OnTabLeftTap(int row) {
    if (!tools_.pickCategory(tab(), row)) return;
    // Positions mean other entries once the category changes, and -1 matches none of them, so no
    // cursor is drawn.
    cursorId_ = -1;
    pendingPage_ = 0;
    tools_.clearKeyword(true);
    // The cells already collected are enough, since a category only selects among them.
    SetList(false);
}

void myHomeWarehouse::OnSort() {
    tools_.cycleSort(itemKind());
    pendingPage_ = 0;
    SetList(false);
}

void myHomeWarehouse::OnGiftSort() {
    playSE("tap");
    giftSortCheck_ = !giftSortCheck_;
    // Changing the order goes through the scene again instead of rearranging m_gift here, so the
    // list is refilled from what that scene delivers.
    setScene(Scene::SetPresent, WarehouseKind::ALL, 0);
}

void myHomeWarehouse::OnFilter(int button) {
    playSE("tap");
    if (tab() != WarehouseKind::Crop) return;
    tools_.toggleCropFilter(button);
    pendingPage_ = 0;
    SetList(false);
}

void myHomeWarehouse::OnAvatarFilter() {
    playSE("tap");
    if (tab() != WarehouseKind::Avatar) return;
    avatarFilter_->setActive(true);
    avatarFilter_->setInfo();
    avatarFilter_->Rise();
    // Opening the panel does not refill the list. The page is reset now so that the next fill
    // begins at the first one.
    pendingPage_ = 0;
}

void myHomeWarehouse::OnGift() {
    if (tutoCursor_) {
        // Remembers whether the arrow was showing. This has to be read before the next line hides
        // it, or it would always be false.
        lessonArrowHidden_ = tutoCursor_->activeSelf();
        tutoCursor_->setActive(false);
    }
    playSE("tap");
    if (tab() != WarehouseKind::Gift) return;
    giftFilter_->setActive(true);
    giftFilter_->setInfo();
    giftFilter_->Rise();
    pendingPage_ = 0;
}

void myHomeWarehouse::OnKeyword() {
    tools_.askKeyword(bind(&myHomeWarehouse::keywordTyped));
}

void myHomeWarehouse::keywordTyped(const std::string& text) {
    // A keyword that the tools do not take leaves both page and list as they are.
    if (!tools_.takeKeyword(text)) return;
    pendingPage_ = 0;
    SetList(false);
}

void myHomeWarehouse::OnPictureBook() {
    playSE("tap");
    if (tab() != WarehouseKind::Avatar) return;
    viewScene_ = ViewScene::None;
    pendingPage_ = 0;
    tools_.clearKeyword(false);
    tools_.togglePictureBook();
    // Needs a full collection, because the picture book gathers a different set of cells from the
    // held avatars.
    SetList(true);
}

// Amounts for sale apply to one page at a time: turning the page sets them all to zero. The right
// column is then refreshed so that its total and its button agree.
void myHomeWarehouse::pageTurned() {
    pendingPage_ = grid_->pageNum();
    if (viewScene_ == ViewScene::SelectSale) {
        saleCounts_.assign(shown_.size(), 0);
        setRightButtonAndText();
    }
}

// Decides by mode and tab what a tap means. Presents and valuables return early, since the code
// after them reads shown_ and cells_, which describe item tabs.
void myHomeWarehouse::OnListTap(int position) {
    const WarehouseKind kind = tab();
    // A locked item is not for sale: the warning alone, without the tap's sound.
    if (isItemTab() && viewScene_ == ViewScene::SelectSale && cells_.at(grelo::at(shown_, position)).isLock) {
        return showWarning(T::_("myHomeWarehouse#5553"));
    }
    playSE("tap");
    cursorId_ = position;
    cursorTab_ = kind;
    if (kind == WarehouseKind::Gift) {
        const UserGift& gift = grelo::at(AppFunc::getUserData().m_gift, grelo::at(itemGiftInfos_, position));
        if (viewScene_ == ViewScene::SelectReceive) {
            // A second tap takes the choice back, so an idx is in the list at most once.
            const auto found = std::ranges::find(chooseGiftIdxs_, gift.idx);
            const bool chosen = found == chooseGiftIdxs_.end();
            if (chosen) {
                chooseGiftIdxs_.push_back(gift.idx);
            } else {
                chooseGiftIdxs_.erase(found);
            }
            // The tick is changed on the existing row. Refilling the list instead would clear
            // chooseGiftIdxs_ and lose the choices.
            if (auto* row = grid_->cell(position)) {
                if (Node* box = row->node().FindDeep("listCheckBox", Node::IncludeInactive)) {
                    box->get<GUI3DTextureBase>()->changeFaces(chosen ? "parts_156_1" : "parts_156_0");
                }
            }
            setRightButtonAndText();
            return;
        }
        // Passes the index in m_gift, not the row's position; the two differ as soon as the filter
        // leaves something out.
        return host.openPresent(grelo::at(itemGiftInfos_, position), gift.sendUId);
    }
    if (kind == WarehouseKind::Valuable) {
        return host.openSavedItem(position);
    }
    const GridCell& cell = cells_.at(grelo::at(shown_, position));
    if (viewScene_ == ViewScene::SelectSale) {
        int& count = grelo::at(saleCounts_, position);
        // Each tap adds one piece and wraps round after the amount held: with 3 held, the count
        // goes 1, 2, 3 and back to 0.
        count = count + 1 > cell.num ? 0 : count + 1;
        refreshSaleMarks();
        setRightButtonAndText();
        return;
    }
    // Moves the cursor by switching the marks of the cells on hand, which spares a refill. Exactly
    // the cell with the tapped position gets it.
    for (const auto& each : grid_->cells()) {
        if (Node* cursor = each->node().FindDeep("listCursor", Node::IncludeInactive))
            cursor->setActive(each->id == position);
    }
    if (tools_.pictureBookCheck && kind == WarehouseKind::Avatar) {
        const auto& dictionary = appManager().ItemDictionaryData;
        // Details already in the dictionary and still usable at the server's time open the item at
        // once; otherwise the server is asked first.
        if (const auto* route = dictionary.usable(ItemKind::Avatar, cell.itemId, CommonFunc::getServerRequestTime())) {
            return host.openItem(WarehouseHost::ItemTap{cell, kind, route->obtainableId, route->gacha_id, true});
        }
        if (loading_.running() || asking_.running()) return;
        asking_ = start(fetchDictionary(position));
        return;
    }
    host.openItem(WarehouseHost::ItemTap{cell, kind});
}

Task myHomeWarehouse::fetchDictionary(int position) {
    // A copy, because the task waits for the server below and a reference into cells_ could be
    // left dangling by a new collection meanwhile.
    const GridCell cell = cells_.at(grelo::at(shown_, position));
    auto& dictionary = appManager().ItemDictionaryData;
    // The whole page at once, since the player is likely to look at its neighbours too.
    std::vector<int> ids;
    // With 12 cells to a page, page 2 covers positions 24 to 35, cut short at the end of the list.
    for (int p = grid_->pageNum() * grid_->perPage();
         p < static_cast<int>(shown_.size()) && p < (grid_->pageNum() + 1) * grid_->perPage(); ++p) {
        ids.push_back(cells_.at(shown_[p]).itemId);
    }
    const std::vector<int> missing = dictionary.missing(ItemKind::Avatar, ids, CommonFunc::getServerRequestTime());
    const Json reply = co_await command("item_dictionary.get_item_data",
                                        {{"item_kind", static_cast<int>(ItemKind::Avatar)}, {"item_id", missing}})
                           .refusal(1, T::_("myHomeWarehouse#6102"))
                           .otherwise(T::_("myHomeWarehouse#6105"));
    if (reply["dic_data"]) dictionary.store(ItemKind::Avatar, reply["dic_data"]);
    const auto* route = dictionary.usable(ItemKind::Avatar, cell.itemId, CommonFunc::getServerRequestTime());
    // If the reply brought nothing usable for this avatar, the item still opens, with -1 for both
    // ids.
    host.openItem(WarehouseHost::ItemTap{cell, WarehouseKind::Avatar, route ? route->obtainableId : -1,
                                         route ? route->gacha_id : -1, true});
}

void myHomeWarehouse::OnListHold(int position) {
    const WarehouseKind kind = tab();
    // Crops, items, presents and valuables cannot be locked by holding, nor can picture book
    // entries.
    const bool lockable = kind == WarehouseKind::Object || kind == WarehouseKind::Interior ||
                          (kind == WarehouseKind::Avatar && !tools_.pictureBookCheck);
    if (!lockable || viewScene_ == ViewScene::SelectSale) return;
    playSE("tap");
    // One at a time, and none while the list is being reloaded under the finger.
    if (loading_.running() || asking_.running()) return;
    asking_ = start(lock(position));
}

// Asks the server to switch the lock and, once it agrees, changes the cell, the user's own data
// and the mark on screen together, so that they stay in step.
Task myHomeWarehouse::lock(int position) {
    const int index = grelo::at(shown_, position);
    const int itemId = cells_.at(index).itemId;
    const Action leave = [] {
        AppFunc::getGameData().m_homeKind = HomeKind::None;
        goTo("MainFarm")();
    };
    const Json reply = co_await command("user.lock_item", {{"kind", static_cast<int>(tab())}, {"ids[]", itemId}})
                           .otherwise(T::_("myHomeWarehouse#6782"), leave);
    // A reply without targets changes nothing and shows no message.
    if (!reply["target"]) co_return;
    AppUserData& user = AppFunc::getUserData();
    for (const Json& target : reply["target"]) {
        // Only the entry that was held is updated; other ids in the reply are passed over.
        if (lockTarget(target) != itemId) continue;
        GridCell& cell = cells_.at(index);
        // The reply names the item but not its new state, so the new state is the opposite of the
        // cell's present one.
        cell.isLock = !cell.isLock;
        const int flag = cell.isLock ? 1 : 0;
        std::string name;
        switch (tab()) {
        case WarehouseKind::Object:
            // baseIndex leads from the cell back to the user's own list. Without this write the
            // next collection would bring the old lock state back.
            grelo::at(user.m_haveObject, cell.baseIndex).lock_flg = flag;
            name = AppFunc::getGameData().getObjectData(itemId).name;
            break;
        case WarehouseKind::Avatar:
            grelo::at(user.m_haveAvatar, cell.baseIndex).lock_flg = flag;
            name = AppFunc::getGameData().getAvatarData(itemId).name;
            break;
        case WarehouseKind::Interior:
            grelo::at(user.m_haveInterior, cell.baseIndex).lock_flg = flag;
            name = AppFunc::getGameData().getInteriorData(itemId).name;
            break;
        default: break;
        }
        // The entry may have no cell on screen by now, in which case only the data changes.
        if (auto* shownCell = grid_->cell(position)) {
            if (Node* mark = shownCell->node().FindDeep("listLock", Node::IncludeInactive))
                mark->setActive(cell.isLock);
        }
        showMessage(T::_(cell.isLock ? "myHomeWarehouse#6745" : "myHomeWarehouse#6749", name));
    }
}

} // namespace grelo
