/*
 * Fills the warehouse list for the open tab and then sets up everything around it to match.
 * SetList drives it: tool buttons and capacity line first, then one of three fillers, then the
 * right column, which reads what the filler left in shown_, saleCounts_ and the grid. Each filler
 * reshapes the grid, shows its entries at pendingPage_ and stores the page the grid ended up on.
 * The fill methods later turn a list position back into data, through shown_ into cells_ for
 * items, through itemGiftInfos_ into m_gift for presents, and directly into m_savedItem for
 * valuables.
 */
#include "game/home/warehouse/my_home_warehouse.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/data/user_status.h"
#include "game/home/home_screen.h"
#include "game/home/warehouse/warehouse_layout.h"
#include "game/ui/app_manager.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/item_grid/cell_face.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/item_grid.h"

namespace grelo {
namespace {

using namespace warehouse_layout;
using IdxList::Sort;
using Scene = myHomeWarehouse::Scene;
using ViewScene = myHomeWarehouse::ViewScene;

// Rows on one page of the single-column lists, both the presents and the saved valuables.
constexpr int presentsPerPage = 10;

/// The bit of the gift filter that lists a present of this kind; 0 for kinds that only "all" lists.
int giftFilterBit(ItemKind kind) {
    // Each result is a single bit, so a filter value can combine several of them. Kinds that share
    // a bit cannot be filtered apart: Gold and Gold_Chip both give 64, so they are listed or left
    // out together.
    switch (kind) {
    case ItemKind::Crop:
    case ItemKind::Field:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS: return 32;
    case ItemKind::Object: return 8;
    case ItemKind::Avatar: return 4;
    case ItemKind::Item:
    case ItemKind::ItemSet: return 256;
    case ItemKind::Money: return 512;
    case ItemKind::Gold:
    case ItemKind::Gold_Chip: return 64;
    case ItemKind::GachaTicket:
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return 128;
    case ItemKind::Interior: return 16;
    default: return 0;
    }
}

/// The words for the categories in the empty list's explanation.
const CategoryWords categoryWords{
    .allObjects = "myHomeWarehouse#3504",
    .objects = {{0, "myHomeWarehouse#3505"},
                {1, "myHomeWarehouse#3506"},
                {2, "myHomeWarehouse#3507"},
                {3, "myHomeWarehouse#3508"},
                {4, "myHomeWarehouse#3509"}},
    .avatars = {{0, "myHomeWarehouse#3526"},
                {1, "myHomeWarehouse#3527"},
                {2, "myHomeWarehouse#3528"},
                {3, "myHomeWarehouse#3529"},
                {4, "myHomeWarehouse#3530"},
                {5, "myHomeWarehouse#3531"},
                {6, "myHomeWarehouse#3532"},
                {7, "myHomeWarehouse#3533"},
                {8, "myHomeWarehouse#3534"},
                {9, "myHomeWarehouse#3535"},
                {10, "myHomeWarehouse#3536"},
                {11, "myHomeWarehouse#3537"},
                {12, "myHomeWarehouse#3538"},
                {13, "myHomeWarehouse#3539"},
                {14, "myHomeWarehouse#3540"},
                {15, "myHomeWarehouse#3541"},
                {16, "myHomeWarehouse#3542"}},
    .interiors = {{1, "myHomeWarehouse#3560"},
                  {3, "myHomeWarehouse#3561"},
                  {4, "myHomeWarehouse#3562"},
                  {5, "myHomeWarehouse#3563"},
                  {6, "myHomeWarehouse#3564"},
                  {7, "myHomeWarehouse#3565"}},
};

// Picks the explanation for a list with nothing in it. A keyword selects a different sentence on
// the object, avatar and interior tabs, because there the search may be what emptied the list.
// Tabs outside the switch get an empty text, and presents and valuables set their own wording in
// their fillers.
std::string emptyTextOf(WarehouseKind tab, int category, bool keyword, bool hiddenByFilter) {
    using namespace AppDefine;
    const std::string word = categoryWord(categoryWords, tab, category);
    switch (tab) {
    case WarehouseKind::Crop:
        return T::_("myHomeWarehouse#3496", ITEM_KIND_CROP_NAME()) + LIST_COMMON_EXPLANATORY_TEXT();
    case WarehouseKind::Object:
        return T::_(keyword ? "myHomeWarehouse#3518" : "myHomeWarehouse#3513", word) +
               LIST_COMMON_EXPLANATORY_TEXT_INTERIOR_OBJECT();
    case WarehouseKind::Avatar:
        // Held avatars that the filter hides are explained by the filter, not by the category. A
        // keyword takes precedence, so with both in play the search sentence below is used.
        if (hiddenByFilter && !keyword) return T::_("myHomeWarehouse#HiddenByFilter");
        return T::_(keyword ? "myHomeWarehouse#3551" : "myHomeWarehouse#3546", word) + LIST_COMMON_EXPLANATORY_TEXT();
    case WarehouseKind::Item: return T::_("myHomeWarehouse#3579");
    case WarehouseKind::Interior:
        return T::_(keyword ? "myHomeWarehouse#3574" : "myHomeWarehouse#3569", word) +
               LIST_COMMON_EXPLANATORY_TEXT_INTERIOR_OBJECT();
    default: return {};
    }
}

void setEnabled(GUI3DTextureBase& button, bool enabled) {
    button.setEnabled(enabled);
}

} // namespace

// Filling the list

void myHomeWarehouse::SetList(bool isListRecreate) {
    // Without a grid there is nothing to fill. This return also skips the two mask calls at the
    // end, so they stay as they were.
    if (!grid_) return;
    setToolButtons();
    setCapacityLine();
    // The icon follows the whole gift box on whichever tab is open, not the filtered present list.
    presentIcon_->show(!AppFunc::getUserData().m_gift.empty());
    // Cleared before the fillers run, since they write an explanation only when their list is
    // empty. Otherwise the words of an earlier empty list would stay over a filled one.
    explainListText_->ChangeText("");
    if (tab() == WarehouseKind::Gift) {
        setPresentList();
    } else if (tab() == WarehouseKind::Valuable) {
        setSavedItemList();
    } else {
        // The flag matters to the item tabs alone; the present and valuable lists are read afresh
        // from the user's data on each call.
        setItemList(isListRecreate);
    }
    // Has to follow the filler: the buttons depend on the grid's page count and on shown_ and
    // saleCounts_, which would still describe the previous list.
    setRightButtonAndText();
    appManager().loadMaskActive(false);
    appManager().loadAndServerObjActive(false);
}

void myHomeWarehouse::setToolButtons() {
    const WarehouseKind kind = tab();
    tools_.showFor(kind, avatarFilter_->showsAll());
    tools_.showPictureBook(kind == WarehouseKind::Avatar);
    filGiftBtn_->show(kind == WarehouseKind::Gift);
    giftSortBtn_->show(kind == WarehouseKind::Gift);
    giftSortBtn_->changeFaces(giftSortCheck_ ? "button_455_0" : "button_454_0");
    filGiftBtn_->changeFaces(giftFilter_->showsAll() ? "button_441_2" : "button_441_0");
    // The window's background follows the picture book flag, so that flag must be settled before
    // SetList is called, as OnPictureBook does by toggling it first.
    listWindow_->changeSprite(pictures().get(tools_.pictureBookCheck ? "window_slice03_0" : "window_slice02_0"));
}

// Shows how many things of the tab's kind are held against the cap. In the picture book,
// setItemList later puts a different count in the same line.
void myHomeWarehouse::setCapacityLine() {
    const AppUserData& user = AppFunc::getUserData();
    const UserStatus& status = user.m_user;
    std::string line;
    switch (tab()) {
    case WarehouseKind::Crop: line = T::_("myHomeWarehouse#2836", user.getHaveCropNum(), status.cropCap); break;
    case WarehouseKind::Object: line = T::_("myHomeWarehouse#2858", user.getHaveObjectNum(), status.objectCap); break;
    case WarehouseKind::Avatar: line = T::_("myHomeWarehouse#2881", user.getHaveAvatarNum(), status.avatarCap); break;
    case WarehouseKind::Item: line = T::_("myHomeWarehouse#2925", user.getHaveItemNum(), status.itemCap); break;
    case WarehouseKind::Interior:
        line = T::_("myHomeWarehouse#2903", user.getHaveInteriorNum(), status.interiorCap);
        break;
    default: break;
    }
    // An empty line stands for a tab without a capacity, namely presents and valuables. While
    // things are being picked for sale the line is hidden on the other tabs too.
    const bool shown = !line.empty() && viewScene_ != ViewScene::SelectSale;
    capacity_->ChangeText(shown ? line : "");
    capacity_->show(shown);
    capacityBg_->show(shown);
}

// Works in stages: collect the cells if asked, choose the active order for category, filter and
// sort, narrow it by the keyword into shown_, then show the page. The explanation and the picture
// book count come last because both depend on the finished shown_.
void myHomeWarehouse::setItemList(bool isListRecreate) {
    AppUserData& user = AppFunc::getUserData();
    const WarehouseKind kind = tab();
    // The item tab takes the full width with five cells across, the others a narrower pane with
    // four. With three rows that makes 15 or 12 cells on a page.
    const bool fullWidth = kind == WarehouseKind::Item;
    const float width = fullWidth ? fullPaneWidth : itemPaneWidth;
    paneWidth_ = width;
    grid_->reshape(pane(width), fullWidth ? 5 : 4, 3, false);
    explainListText_->atPoint(pane(width).centre());

    // Sorting, filtering or searching only reorders or narrows cells already collected. A change
    // of tab, picture book or sale mode changes what is collected, so such a change needs true
    // here, or the old cells would be shown under the new mode.
    if (isListRecreate) {
        cells_.collect(user, user.m_itemIdx,
                       {.kind = itemKind(),
                        .pictureBook = tools_.pictureBookCheck && kind == WarehouseKind::Avatar,
                        .forSale = viewScene_ == ViewScene::SelectSale});
    }
    if (kind == WarehouseKind::Avatar) {
        tools_.conf().optFilter = avatarOptFilter(avatarFilter_->value, tools_.conf().optFilter);
        const bool showsAll = avatarFilter_->value & (FlagFilter::AllRise | FlagFilter::AllHide);
        // 28 is 16 + 8 + 4, so the test holds when those three bits are set together. The value
        // then becomes 29, which is the three bits plus 1. optFilter was already derived above
        // from the value before this change.
        if (!showsAll && (avatarFilter_->value & 28) == 28) avatarFilter_->value = 29;
    }
    // The item tab has no category, which is passed as -1, and it ignores the stored filter and
    // sort: it always uses filter 0 with the latest update first.
    const int category = kind == WarehouseKind::Item ? -1 : tools_.category(tab());
    (void)user.m_itemIdx.setActiveList(
        {itemKind(), category, kind == WarehouseKind::Item ? 0 : tools_.conf().optFilter},
        kind == WarehouseKind::Item ? Sort::UpdateTimeDesc : tools_.conf().sort);
    // Locks change in place, so an order by them is made again each time.
    if (kind != WarehouseKind::Item && tools_.conf().sort == Sort::LockItem)
        user.m_itemIdx.changeSort(Sort::LockItem, true);
    // Holds indexes into cells_, not cells, in display order. With shown_ = {7, 2}, position 0 on
    // screen is cells_.at(7).
    shown_ = cells_.matching(user.m_itemIdx.activeViewIndexs(), tools_.keyword);
    // Runs parallel to shown_, one count for each position, so it is rebuilt whenever shown_ is.
    // Amounts picked for sale therefore do not survive a refill.
    saleCounts_.assign(shown_.size(), 0);

    grid_->show(shown_.size(), pendingPage_);
    // Read back because the requested page may no longer exist, for instance after a filter has
    // shortened the list. The next fill then starts from a page that was really shown.
    pendingPage_ = grid_->pageNum();
    // The server's count of avatar items held under a filter, in one category or (below 0) all.
    const auto possessed = [&](int filter) -> std::optional<int> {
        // An index outside the table gives no value instead of zero, so callers can tell an
        // unknown count from none held. One caller below treats it as 0, the other counts for
        // itself.
        if (filter < 0 || filter >= std::ssize(possessedItem_)) return std::nullopt;
        const auto& counts = possessedItem_[static_cast<std::size_t>(filter)];
        // A negative category adds up the whole row: counts of 3, 0 and 5 give 8.
        if (category < 0) return std::accumulate(counts.begin(), counts.end(), 0);
        if (category >= std::ssize(counts)) return std::nullopt;
        return counts[static_cast<std::size_t>(category)];
    };
    if (shown_.empty()) {
        // Asks for the count under the All filter in the same category. If that is above zero
        // while nothing is shown, the player does hold such avatars and the list is empty for
        // another reason.
        const bool hiddenByFilter =
            kind == WarehouseKind::Avatar && possessed(static_cast<int>(IdxList::AvaOptFilter::All)).value_or(0) > 0;
        explainListText_->ChangeText(emptyTextOf(kind, category, !tools_.keyword.empty(), hiddenByFilter));
    }
    // Replaces the capacity line with entries held out of entries listed, which is why it runs
    // after setCapacityLine.
    if (kind == WarehouseKind::Avatar && tools_.pictureBookCheck) {
        // With a keyword, or without the server's count, the shown entries that are held.
        int held = 0;
        // The server's count is kept by filter and category and takes no account of a keyword, so
        // it is used only when the keyword is empty.
        if (const auto counted = tools_.keyword.empty() ? possessed(tools_.conf().optFilter) : std::nullopt) {
            held = *counted;
        } else {
            for (const int index : shown_) {
                // Counts entries, not pieces: an avatar held three times adds one, to match
                // shown_.size() beside it.
                if (user.getHaveAvatar(cells_.at(index).itemId).num > 0) ++held;
            }
        }
        capacity_->ChangeText(T::_("myHomeWarehouse#3158", held, shown_.size()));
        capacity_->show(true);
        capacityBg_->show(true);
    }
}

// The position counts through the whole shown list, not within the page, since it indexes shown_
// directly. Presents and valuables have row layouts of their own and leave before shown_ is
// touched.
void myHomeWarehouse::fillCell(GUI3DTextureBase& cell, int position) {
    if (!isItemTab()) {
        if (tab() == WarehouseKind::Gift) return fillPresentRow(cell, position);
        return fillSavedRow(cell, position);
    }
    const GridCell& info = cells_.at(grelo::at(shown_, position));
    const View card = cell.inside();
    const bool pictureBook = tools_.pictureBookCheck && tab() == WarehouseKind::Avatar;
    drawCell(
        card, info,
        {.held = pictureBook ? std::optional(AppFunc::getUserData().getHaveAvatar(info.itemId).num > 0) : std::nullopt,
         .harvestUp = tab() == WarehouseKind::Object,
         .cursor = cursorTab_ == tab() && cursorId_ == position && viewScene_ == ViewScene::None});
    // The sale mark is made on each item cell and starts hidden, whatever the mode, so a cell
    // filled anew never shows a leftover mark.
    auto& saleBG = card.picture("listSaleBG", "parts_158").at(0.5f, 0.5f);
    saleBG.fitted(card.size() * 0.9f);
    saleBG.inside().text("listSaleText", T::_("myHomeWarehouse#3473"), 50).at(0.5f, 0.5f);
    saleBG.hide();
}

// Presents and saved valuables

void myHomeWarehouse::setPresentList() {
    const AppUserData& user = AppFunc::getUserData();
    paneWidth_ = fullPaneWidth;
    grid_->reshape(pane(fullPaneWidth), 1, presentsPerPage, true);
    explainListText_->atPoint(pane(fullPaneWidth).centre());
    itemGiftInfos_.clear();
    for (std::size_t i = 0; i < user.m_gift.size(); ++i) {
        // Keeps the index in m_gift, not the gift. For a box of avatar, gold, avatar and a filter
        // that passes only avatars, the result is {0, 2}, and position 1 means the third gift.
        if (giftFilter_->passes(giftFilterBit(user.m_gift[i].kind))) itemGiftInfos_.push_back(static_cast<int>(i));
    }
    // The look at the gift box, which the farm's present notice compares with.
    AppGameData& game = AppFunc::getGameData();
    game.m_popupData.presentTime = CommonFunc::changeDateTime(CommonFunc::getServerRequestTime());
    ConfigFileSetting::setPopupData();
    if (user.m_gift.empty()) AppFunc::getUserData().m_user.presentNum = 0;
    // Choices are dropped on each fill, so code that only wants to redraw a tick must not come
    // through here.
    chooseGiftIdxs_.clear();
    // The page is kept within the filtered list, which is what the tab pages.
    grid_->show(itemGiftInfos_.size(), pendingPage_);
    pendingPage_ = grid_->pageNum();
    // Two cases look alike on screen but need different words: the box itself is empty, or it has
    // presents that the filter leaves out.
    if (user.m_gift.empty()) {
        explainListText_->ChangeText(T::_("myHomeWarehouse#3821", AppDefine::PRESENT_NAME()));
    } else if (itemGiftInfos_.empty()) {
        explainListText_->ChangeText(T::_("myHomeWarehouse#HiddenPresentByFilter"));
    }
}

// There is no filter on this tab, so a position is directly an index into m_savedItem.
void myHomeWarehouse::setSavedItemList() {
    paneWidth_ = fullPaneWidth;
    grid_->reshape(pane(fullPaneWidth), 1, presentsPerPage, true);
    explainListText_->atPoint(pane(fullPaneWidth).centre());
    grid_->show(AppFunc::getUserData().m_savedItem.size(), pendingPage_);
    pendingPage_ = grid_->pageNum();
    if (grid_->cells().empty()) explainListText_->ChangeText(T::_("myHomeWarehouse#4006"));
}

// Common layout of present and valuable rows: picture at the left, then name, amount and message.
// Presents start slightly lower and keep room for the time and tick box that fillPresentRow adds.
void myHomeWarehouse::rowTexts(const View& row, ItemKind kind, int itemId, int num, const std::string& message,
                               bool isGift) {
    constexpr int fontSize = 42;
    const float side = 0.9f * row.height();
    row.item("listItem", kind, itemId).sized(side, side).at(0, 0.5f, Anchor::MiddleLeft);
    // From the row's lower left corner, in the picture's widths and the row's heights.
    const auto place = [&](float widths, float heights) {
        // For a row 100 high the picture's side is 90, so place(1.1, 0.625) lies 99 to the right
        // of the lower left corner and 62.5 above it.
        return row.box().min() + Vec2(widths * side, heights * row.height());
    };
    const float textWidths = isGift ? 1.05f : 1.1f;
    const float room = row.width() - 1.1f * side;
    row.text("listName", CommonFunc::getItemNameWithRankUnit(kind, itemId), fontSize)
        .atPoint(place(textWidths, isGift ? 0.8625f : 0.875f), Anchor::MiddleLeft)
        .fitted(isGift ? 0.5f * row.width() - textWidths * side : room);
    row.text("listItemNum", CommonFunc::getItemNum(kind, num, itemId), fontSize)
        .atPoint(place(textWidths, isGift ? 0.61875f : 0.625f), Anchor::MiddleLeft);
    auto& text = row.text("listText", message, fontSize).verbatim().wrapped(room);
    if (isGift) {
        text.atPoint(place(1.02f, 0.4375f), Anchor::UpperLeft);
    } else {
        text.atPoint(place(1.1f, 0.375f), Anchor::MiddleLeft);
    }
}

void myHomeWarehouse::fillPresentRow(GUI3DTextureBase& row, int position) {
    const AppUserData& user = AppFunc::getUserData();
    const int index = grelo::at(itemGiftInfos_, position);
    const UserGift& gift = grelo::at(user.m_gift, index);
    const View card = row.inside();
    rowTexts(card, gift.kind, gift.itemId, gift.num, gift.explain, true);
    // A kept gift waits among the valuables once its days in the box are over, so it has nothing to claim it before.
    if (!gift.kept) {
        const DateParts limit = CommonFunc::splitDateTime(gift.limitDttm);
        card.text("listTime",
                  T::_("myHomeWarehouse#3774", limit.year, limit.month, limit.day, limit.hour, limit.minute), 42)
            .at(0.5f, 0.61875f, Anchor::MiddleLeft);
    }
    // Choices are stored by the gift's own idx, not by position, so the tick belongs to the gift
    // wherever its row stands.
    const bool chosen = std::ranges::find(chooseGiftIdxs_, gift.idx) != chooseGiftIdxs_.end();
    // The box is created in each present row and merely hidden outside the receive mode. OnListTap
    // looks it up by this name to change its face.
    card.picture("listCheckBox", chosen ? "parts_156_1" : "parts_156_0")
        .at(1, 1, Anchor::UpperRight)
        .shown(viewScene_ == ViewScene::SelectReceive);
}

void myHomeWarehouse::fillSavedRow(GUI3DTextureBase& row, int position) {
    const UserSavedItem& saved = grelo::at(AppFunc::getUserData().m_savedItem, position);
    rowTexts(row.inside(), saved.kind, saved.itemId, saved.num, saved.text, false);
}

// The right column

void myHomeWarehouse::setRightButtonAndText() {
    // Starts from nothing shown, then shows what the mode and tab need. A control that is shown
    // below but absent here would stay visible after leaving its state.
    for (auto* each : {&chargeShopBtn_, &noChargeShopBtn_, &warehouseAddBtn_, &clothesBtn_, &longBundleBtn_,
                       &bundleBtn_, &chooseBtn_, &chooseBackBtn_, &chooseDecideBtn_, &saleBtn_, &explainPresent_,
                       &explainChooseBG_, &dependBtn_, &backBtn_, &explainSaleBG_}) {
        (*each)->hide();
    }
    explainChoose_->hide();
    explainSale_->hide();
    if (tutoCursor_) tutoCursor_->setActive(false);
    if (tutoCursorBackhome_) tutoCursorBackhome_->setActive(false);
    switch (viewScene_) {
    case ViewScene::SelectReceive:
        chooseBackBtn_->show();
        chooseDecideBtn_->show();
        // Receiving can be confirmed only once at least one present is chosen.
        setEnabled(*chooseDecideBtn_, !chooseGiftIdxs_.empty());
        explainChooseBG_->show();
        explainChoose_->show();
        explainChoose_->ChangeText(T::_("myHomeWarehouse#2150", chooseGiftIdxs_.size()));
        return;
    case ViewScene::SelectSale: {
        backBtn_->show();
        dependBtn_->show();
        int pieces = 0;
        // Adds up pieces, not entries: counts of 2, 0 and 1 make 3. One piece is enough to enable
        // the sale button.
        for (const int count : saleCounts_) pieces += count;
        setEnabled(*dependBtn_, pieces >= 1);
        explainSaleBG_->show();
        explainSale_->show();
        explainSale_->ChangeText(T::_("myHomeWarehouse#2116", pieces));
        return;
    }
    // Only the normal view goes on to the tab's own buttons; the two choosing modes have returned
    // with their reduced set.
    case ViewScene::None: break;
    }
    chargeShopBtn_->show();
    noChargeShopBtn_->show();
    warehouseAddBtn_->show();
    switch (tab()) {
    case WarehouseKind::Crop:
    case WarehouseKind::Object:
    case WarehouseKind::Interior: saleBtn_->show(); break;
    case WarehouseKind::Avatar:
        clothesBtn_->show();
        // The picture book also lists avatars that are not held, so nothing is sold from it.
        saleBtn_->show(!tools_.pictureBookCheck);
        break;
    case WarehouseKind::Gift:
        // The receive buttons need a page to act on, so they disappear when the filter hides the
        // whole box as well as when it is empty.
        bundleBtn_->show(grid_->pageMax() > 0);
        chooseBtn_->show(grid_->pageMax() > 0);
        explainPresent_->changeSprite(pictures().get("parts_124_0"));
        explainPresent_->show();
        // Runs only if both arrows exist, and turns on exactly one. It searches the whole box, so
        // an avatar hidden by the filter still counts.
        if (tutoCursor_ && tutoCursorBackhome_) {
            const auto& gifts = AppFunc::getUserData().m_gift;
            const bool avatar =
                std::ranges::any_of(gifts, [](const UserGift& gift) { return gift.kind == ItemKind::Avatar; });
            (avatar ? tutoCursor_ : tutoCursorBackhome_)->setActive(true);
        }
        break;
    case WarehouseKind::Valuable:
        longBundleBtn_->show(grid_->pageMax() > 0);
        explainPresent_->changeSprite(pictures().get("parts_124_1"));
        explainPresent_->show();
        break;
    default: break;
    }
    // With an empty list the sale button stays in view but changes its face and takes no touches.
    // The check leaves it alone on tabs where it is hidden.
    if (saleBtn_->isShown()) {
        saleBtn_->changeFaces(shown_.empty() ? "button_344_0" : "button_343");
        saleBtn_->setTouchable(!shown_.empty());
    }
}

} // namespace grelo
