/*
 * Shows what another user holds, in a paged grid with tabs, categories, sorts and filters.
 * `SetInfo` empties the store and `InitView` builds the view and starts the first load;
 * `fetchItems` then fills the store and `SetList` turns it into cells. `cells_` holds what was
 * collected for the current kind, and `shown_` holds indexes into it after category, filter, sort
 * and keyword. The handlers change one of these choices, set `pendingPage_` back to 0 and call
 * `SetList`, while a change of tab fetches first. The current tab is kept in the shared game data,
 * not in this object.
 */
#include "game/friends/warehouse/friend_warehouse.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/io/text_format.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/friends/warehouse/friend_grid_places.h"
#include "game/friends/warehouse/friend_warehouse_confirm.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_grid/cell_face.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/item_grid/grid_tools.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

using IdxList::Sort;

// The file name and version handed to `tools_`, which `onDestroy` asks to save.
constexpr const char* listLocalDataFileName = "FriendWareListConf";
constexpr int listLocalDataVer = 0;

using namespace FriendGridPlaces;

// The order of this table is the order on screen, and `OnTab` receives a position in it, not a
// `WarehouseKind` value.
struct TopTab {
    WarehouseKind kind;
    const char* picture;
};

// Left to right.
constexpr TopTab topTabs[] = {
    {WarehouseKind::Avatar, "tab_093"}, {WarehouseKind::Object, "tab_091"}, {WarehouseKind::Interior, "tab_092"},
    {WarehouseKind::Crop, "tab_090"},   {WarehouseKind::Item, "tab_094"},
};

// Asked while the right side is built. Afterwards the ticket frame's handle tells whether there
// are tickets to show.
bool ticketMode() {
    return AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE;
}

} // namespace

FriendWarehouse::FriendWarehouse(Host host)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 10, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      host_(std::move(host)),
      tools_(listLocalDataFileName, listLocalDataVer) {}

void FriendWarehouse::onStart() {
    Popup::onStart();
    avatarFilter_ = node().spawn<FlagFilter>("FriendWarehouseAvatarFilter", FlagFilter::avatarForm());
    // Confirming the filter picks anew from the cells already collected; nothing is fetched.
    avatarFilter_->onConfirmed = bind(&FriendWarehouse::SetList, false);
    confirm_ = node().spawn<FriendWarehouseConfirm>("FriendWarehouseConfirm");
}

void FriendWarehouse::onDestroy() {
    // A warehouse whose tools never loaded their settings writes nothing.
    if (tools_.loaded()) tools_.save();
    Popup::onDestroy();
}

void FriendWarehouse::SetInfo(const UserStatus& user, const UserWearAvatar& outfit) {
    // Nothing of an earlier user may show as this one's: the lists and capacities wait for this one's reply. The
    // store's orders stay registered.
    userData_.m_haveCrop.clear();
    userData_.m_haveObject.clear();
    userData_.m_haveAvatar.clear();
    userData_.m_item.clear();
    userData_.m_gachaticket.clear();
    userData_.m_haveInterior.clear();
    userData_.m_itemIdx.clearIdxListAll();
    userData_.m_user = user;
    UserStatus& status = userData_.m_user;
    // The copied status brings its own capacities along, so they are zeroed after the copy, not
    // before.
    status.cropCap = status.objectCap = status.avatarCap = status.itemCap = status.interiorCap = 0;
    userData_.m_wearAvatar = outfit;
    possessedItem_.clear();
    cells_ = GridCells{};
    shown_.clear();
    pendingPage_ = 0;
    cursorId_ = -1;
    tools_.pictureBookCheck = false;
    tools_.keyword.clear();
    tools_.resetCategories();
}

// `shown_` gives both choice and order: with {4, 0} the result is cell 4, then cell 0.
std::vector<GridCell> FriendWarehouse::shownCells() const {
    std::vector<GridCell> shown;
    for (const int index : shown_) shown.push_back(cells_.at(index));
    return shown;
}

// Until the view has built the grid, the answer is the page that the next fill will ask for.
int FriendWarehouse::pageNum() const {
    return grid_ ? grid_->pageNum() : pendingPage_;
}

// Read from the game data at each call, so whoever changes `m_warehouseKind` changes the tab here.
// Handlers must set it before they call anything that asks for the tab.
WarehouseKind FriendWarehouse::tab() const {
    return gridKind(AppFunc::getGameData().m_warehouseKind);
}

Rect FriendWarehouse::pane(bool full) const {
    return listArea(view(), full);
}

void FriendWarehouse::setListSetting() {
    // The avatar items first shown are those that suit the shown user.
    tools_.settle(tab(), static_cast<int>(defaultAvatarFilter(userData_.m_user.sex)));
}

// Loading

Task FriendWarehouse::load() {
    // The first frame lets the opener finish.
    co_await nextFrame();
    // The warehouse may have been closed during that frame; then no request goes out.
    if (!isOpen()) co_return;
    co_await fetchItems();
    SetList(true);
}

// Fetches the current kind's holdings into the store. It does not fill the grid: the callers
// follow it with `SetList(true)`.
Task FriendWarehouse::fetchItems() {
    const WarehouseKind kind = tab();
    // The first request of an opening brings the crops as well.
    const int bits = itemRequestBits(kind) | (isInit_ ? 0 : itemRequestBits(WarehouseKind::Crop));
    const Json reply = co_await command("user.get_item", {{"id", bits}, {"tuid", userData_.m_user.id}})
                           .otherwise(T::_("FriendWarehouseBase#4010"), bind(&FriendWarehouse::fail));
    // Each part is taken only if the reply carries it, so a kind that was not asked for keeps what
    // the store had.
    if (reply["user"]) setUserWarehouse(userData_.m_user, reply["user"]);
    if (reply["crop"]) userData_.setHaveCrop(reply["crop"]);
    if (reply["object"]) userData_.setHaveObject(reply["object"]);
    if (reply["avatar_item"]) userData_.setHaveAvatar(reply["avatar_item"]);
    if (reply["avatar_possessed_item_nums"]) {
        // Rows of counts per category. The rows are appended, so the old ones have to go first;
        // `emptyText` reads row 7.
        possessedItem_.clear();
        for (const Json& counts : reply["avatar_possessed_item_nums"]) {
            possessedItem_.push_back(fromJson<std::vector<int>>(counts));
        }
    }
    if (reply["interior_item"]) userData_.setHaveInterior(reply["interior_item"]);
    if (reply["support_item"]) userData_.setItem(reply["support_item"]);
    // Only for the first load of an opening. On later ones `OnTab` has already reset the
    // categories before fetching.
    if (!isInit_) tools_.resetCategories();
    // From here on `SetList` and the sort, crop filter and picture book buttons do their work;
    // before it they return early.
    isInit_ = true;
    setListSetting();
    // `InitView` filled the category column before the holdings had come, so it is filled again.
    setTabLeft();
}

// The friend kind is set back and the warehouse closed before the host is told, so the host's way
// out starts from the friend list.
void FriendWarehouse::fail() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    setActive(false);
    host_.failed();
}

// The view

void FriendWarehouse::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    // Writes back the kind that `tab` settled on, so that the game data and the selected tab
    // agree.
    game.m_warehouseKind = tab();
    game.m_naviKind = NaviKind::Present;
    registerGridSorts(userData_.m_itemIdx, cells_);
    userData_.m_itemIdx.clearIdxListAll();
    // Every opening loads anew: until the reply comes `SetList` does nothing, and the first
    // request includes the crops again.
    isInit_ = false;
    tools_.pictureBookCheck = false;
    setListSetting();

    view.frame("background", "window_slice01", view.part({0.369f, 0.5f}, {0.728f, 0.97f})).blocking();
    listWindow_ = view.frame("listWindow", "window_slice02_0", listWell(view));

    std::vector<Tab> tabs;
    int selected = 0;
    for (const TopTab& each : topTabs) {
        // The strip wants the position, which is the number of tabs added so far: 1 for Object,
        // the second in the table.
        if (each.kind == tab()) selected = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tab{}", static_cast<int>(each.kind)), each.picture});
    }
    tabs_ = view.add<TabStrip>("tabItem", tabs, view.box().at(tabsStart), bind(&FriendWarehouse::OnTab));
    tabs_->select(selected);

    tools_.categoryColumn =
        view.add<Scroller>("tabLeft", ScrollerStyle{.area = categoryArea(view), .background = "parts_047"});
    grid_ = view.add<ItemGrid>("grid",
                               ItemGridStyle{.area = pane(false), .pagePlace = pagePlace, .pageSpread = pageSpread});
    grid_->makeCell = bind(&FriendWarehouse::fillCell);
    grid_->onTap = bind(&FriendWarehouse::OnListTap);
    // Keeps the wanted page in step with the player's page turns, so that a refill which doesn't
    // reset it stays on the same page.
    grid_->onPage = bind([this] { pendingPage_ = grid_->pageNum(); });
    explainListText_ = view.text("explainListText", "", 52).atPoint(pane(false).centre());

    buildTools(view);
    buildRightSide(view);
    tools_.keyboard = view.add<KeyboardInput>("keyboard");
    setTabLeft();
    // Comes after `buildTools` and `buildRightSide`, because it uses the present button and the
    // picture book's explanation without testing their handles.
    setFilter();

    // A load left from an earlier opening is stopped, so that two never fill the store at once.
    loading_.stop();
    loading_ = start(load());
}

void FriendWarehouse::buildTools(const View& view) {
    tools_.build(view, toolSlots, toolsY,
                 {.sort = bind(&FriendWarehouse::OnSort),
                  .cropFilter = bind(&FriendWarehouse::OnFilter),
                  .avatarFilter = bind(&FriendWarehouse::OnAvatarFilter),
                  .pictureBook = bind(&FriendWarehouse::OnPictureBook),
                  .keyword = bind(&FriendWarehouse::OnKeyword)});
    // Here the seeds stand right of the produce.
    tools_.filSeedBtn->at(toolSlots[2], toolsY);
    // The two buttons swap slots: produce goes to 0.08 + 0.0985 = 0.1785 of the width, seeds to
    // 0.277.
    tools_.filProduceBtn->at(toolSlots[1], toolsY);
    // It is the player's own tutorial that blocks these two buttons, not the shown user's.
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        tools_.filSeedBtn->setTouchable(false);
        tools_.filProduceBtn->setTouchable(false);
    }
}

void FriendWarehouse::buildRightSide(const View& view) {
    view.button("backBtn", host_.backPicture(), bind(&FriendWarehouse::OnBack))
        .scaled(host_.backScale)
        .at(1, 1, Anchor::UpperRight)
        .sound("tap");
    auto& plate = view.picture("friendNameBg", "parts_180").at(0.8536f, 0.81f);
    plate.scaled(1.3f, 1.1f);
    friendName_ =
        view.text("friendName", T::_("FriendWarehouse#201"), 44).verbatim().on(plate).fitted(0.9f * plate.width());
    // The label is created with one text and changed at once to the one with the user's name.
    friendName_->ChangeText(T::_("FriendWarehouse#136", userData_.m_user.name));
    explainPictureBook_ = view.picture("explainPictureBook", "parts_194").at(0.86f, 0.63f).hidden();
    pictureBookExplanation_ = view.text("pictureBookExplanation", T::_("FriendWarehouse#267"), 42)
                                  .verbatim()
                                  .on(*explainPictureBook_, 0.5f, 0.4f)
                                  .wrapped(0.86f * explainPictureBook_->width());
    pictureBookExplanation_->ChangeText(T::_("FriendWarehouse#142", userData_.m_user.name));
    pictureBookExplanation_->hide();
    if (ticketMode()) {
        // The factors repeat `fullListWidth` and `listHeight` as plain numbers, so a change in
        // `FriendGridPlaces` has to be made here too. The place comes to about (0.784, 0.142).
        ticketNumTextFrame_ = view.picture("ticketNumTextFrame", "present_ticket_frame")
                                  .at(0.85f - 0.1f * 0.65675f, 0.505f - 0.53f * 0.68425f)
                                  .hidden();
        // Right of the ticket on the frame; a count wider than "9,999" is drawn smaller.
        const Rect frame = ticketNumTextFrame_->bounds();
        // The count is the player's own tickets, as the presents are theirs to give. It is read
        // when the view is built and not refreshed by later fills.
        posesionPresentTicketNum_ =
            view.text("posesionPresentTicketNum", withThousands(AppFunc::getUserData().m_user.presentTicketNum), 42)
                .atPoint(frame.at({0.68f, 0.4f}))
                .fitted(CommonFunc::getFontBoundSize("9,999", 42).x);
        posesionPresentTicketNum_->hide();
    }
    // Written with the same two sizes as the ticket frame, which gives about (0.861, 0.295). It
    // stays hidden until `setFilter` finds the avatar tab.
    presentBtn_ = view.button("presentBtn", "button_270", bind(&FriendWarehouse::OnPresent))
                      .at(0.5f + 0.55f * 0.65675f, 0.5f - 0.3f * 0.68425f)
                      .sound("tap")
                      .hidden();
}

void FriendWarehouse::setTabLeft() {
    tools_.fillCategories(tab(), bind(&FriendWarehouse::OnTabLeftTap));
}

// Filling the list

void FriendWarehouse::SetList(bool isListRecreate) {
    // The filter's confirmation can call this before the first holdings have come; the load itself
    // fills the list later.
    if (!grid_ || !isInit_) return;
    const WarehouseKind kind = tab();
    const bool fullWidth = kind == WarehouseKind::Item;
    // Support items have no category column, so they get five columns over 0.65675 of the screen's
    // width; the other kinds get four over 0.52465.
    grid_->reshape(pane(fullWidth), fullWidth ? 5 : 4, 3, false);
    explainListText_->atPoint(pane(fullWidth).centre());
    setFilter();
    if (isListRecreate) {
        // Must come before `setActiveList`, which chooses from the index lists built here.
        cells_.collect(userData_, userData_.m_itemIdx,
                       {.kind = itemKind(),
                        .pictureBook = tools_.pictureBookCheck && kind == WarehouseKind::Avatar,
                        .friendItems = true});
    }
    if (kind == WarehouseKind::Avatar) {
        // Takes the filter's value as it was confirmed; the next line may change it, so the order
        // matters.
        tools_.conf().optFilter = avatarOptFilter(avatarFilter_->value, tools_.conf().optFilter);
        // With the bits 4, 8 and 16 all set, the value becomes 28 + 1: 30 turns into 29, while 12
        // stays 12.
        if ((avatarFilter_->value & 28) == 28) avatarFilter_->value = 29;
    }
    setToolButtons();
    // Support items know neither category nor filter and are listed by latest update, whatever the
    // tools hold. For the other kinds a category below 0 stands for all of them.
    const int category = kind == WarehouseKind::Item ? -1 : tools_.category(tab());
    (void)userData_.m_itemIdx.setActiveList(
        {itemKind(), category, kind == WarehouseKind::Item ? 0 : tools_.conf().optFilter},
        kind == WarehouseKind::Item ? Sort::UpdateTimeDesc : tools_.conf().sort);
    shown_ = cells_.matching(userData_.m_itemIdx.activeViewIndexs(), tools_.keyword);

    grid_->show(shown_.size(), pendingPage_);
    // The page the grid settled on is read back, as it may differ from the one asked for.
    pendingPage_ = grid_->pageNum();
    explainListText_->ChangeText(shown_.empty() ? emptyText(category) : "");
    explainListText_->wrapped(0.95f * grid_->area().width);
    // The loading mask and indicators go away only now, when the list is ready to be seen.
    appManager().loadMaskActive(false);
    appManager().loadAndServerObjActive(false);
    CommonFunc::loadScreenIndicator(false);
}

// Chooses the text for an empty list: a failed keyword search reads differently from a category
// with nothing in it. Support items have one text for both.
std::string FriendWarehouse::emptyText(int category) const {
    using namespace AppDefine;
    const std::string word = categoryWord(friendGridWords(), tab(), category);
    const bool keyword = !tools_.keyword.empty();
    const std::string more = LIST_COMMON_EXPLANATORY_TEXT();
    switch (tab()) {
    case WarehouseKind::Crop:
        return (keyword ? T::_("FriendWarehouseBase#2396", ITEM_KIND_CROP_NAME())
                        : T::_("FriendWarehouse#365", ITEM_KIND_CROP_NAME())) +
               more;
    case WarehouseKind::Object:
        return T::_(keyword ? "FriendWarehouseBase#2418" : "FriendWarehouseBase#4220", word) + more;
    case WarehouseKind::Avatar: {
        // Tells "nothing here" from "hidden by the filter". It applies only without a keyword,
        // with a filter that hides something and with row 7 present.
        if (!keyword && !avatarFilter_->showsAll() && possessedItem_.size() > 7) {
            int held = 0;
            const auto& all = possessedItem_[7];
            for (std::size_t c = 0; c < all.size(); ++c) {
                // Columns are categories: for a row {2, 0, 5}, all categories give 7 and so the
                // hint about the filter, while category 1 gives 0 and falls through to the plain
                // text.
                if (category < 0 || static_cast<int>(c) == category) held += all[c];
            }
            if (held > 0) return T::_("myHomeWarehouse#HiddenByFilter");
        }
        return T::_(keyword ? "FriendWarehouseBase#2452" : "FriendWarehouseBase#4221", word) + more;
    }
    case WarehouseKind::Item: return T::_("FriendWarehouse#373");
    case WarehouseKind::Interior:
        return T::_(keyword ? "FriendWarehouseBase#2475" : "FriendWarehouseBase#4222", word) + more;
    default: return {};
    }
}

void FriendWarehouse::setToolButtons() {
    const bool tutorial = AppFunc::getUserData().m_user.getTutorialFlg();
    // In the player's tutorial the avatar filter is passed on as showing everything, whatever it
    // is set to.
    tools_.showFor(tab(), tutorial || avatarFilter_->showsAll());
}

/// The picture book, the present and the tickets belong to the avatar tab.
void FriendWarehouse::setFilter() {
    const bool avatar = tab() == WarehouseKind::Avatar;
    tools_.showPictureBook(avatar);
    presentBtn_->show(avatar);
    // Null when the tickets are switched off; the count is built together with the frame, so one
    // test covers both.
    if (ticketNumTextFrame_) {
        ticketNumTextFrame_->show(avatar);
        posesionPresentTicketNum_->show(avatar);
    }
    const bool book = avatar && tools_.pictureBookCheck;
    explainPictureBook_->show(book);
    pictureBookExplanation_->show(book);
    // Looks at the check alone, not at the tab. The check therefore has to be cleared before this
    // runs for another tab, as `OnTab` does.
    listWindow_->changeSprite(pictures().get(tools_.pictureBookCheck ? "window_slice03_0" : "window_slice02_0"));
}

// `position` counts within the shown list, across its pages; `shown_` turns it into an index of
// `cells_`.
void FriendWarehouse::fillCell(GUI3DTextureBase& cell, int position) {
    const GridCell& info = cells_.at(grelo::at(shown_, position));
    // In the picture book, shaded: what the shown user lacks.
    const bool pictureBook = tools_.pictureBookCheck && tab() == WarehouseKind::Avatar;
    // Without a value for `held` the cell is drawn with no word on possession. The cursor needs
    // both tab and position to match, so a mark set on one tab does not appear on another.
    drawCell(cell.inside(), info,
             {.held = pictureBook ? std::optional(userData_.getHaveAvatar(info.itemId).num > 0) : std::nullopt,
              .harvestUp = tab() == WarehouseKind::Object,
              .cursor = cursorTab_ == tab() && cursorId_ == position});
}

// Handlers

void FriendWarehouse::OnTab(int index) {
    const WarehouseKind kind = grelo::at(topTabs, index).kind;
    // A tap on the current tab keeps the list and sends no request.
    if (kind == tab()) return;
    // Set first, because `setListSetting`, `setTabLeft` and `setFilter` below all ask `tab` for
    // the new kind.
    AppFunc::getGameData().m_warehouseKind = kind;
    pendingPage_ = 0;
    setListSetting();
    tools_.resetCategories();
    tools_.clearKeyword(false);
    tools_.pictureBookCheck = false;
    setTabLeft();
    setFilter();
    // Each kind is fetched again: the index lists hold only the kind last built.
    loading_.stop();
    // A look-up under way belongs to the list being left; stopped, it can't open its information
    // over the new one.
    asking_.stop();
    // The warehouse is passed as an argument, not captured: the lambda is a temporary that is gone
    // once this statement ends, while the coroutine lives on. Its parameters are kept in the
    // coroutine's own frame.
    loading_ = start([](FriendWarehouse& self) -> Task {
        // Empties the grid while the request runs, since `shown_` still holds indexes chosen for
        // the old kind.
        self.grid_->show(0, 0);
        co_await self.fetchItems();
        self.SetList(true);
    }(*this));
}

void FriendWarehouse::OnTabLeftTap(int row) {
    if (!tools_.pickCategory(tab(), row)) return;
    // Positions mean other items in another category, so the mark on the tapped cell is dropped.
    cursorId_ = -1;
    pendingPage_ = 0;
    tools_.clearKeyword(true);
    SetList(false);
}

void FriendWarehouse::OnSort() {
    // The load is tested first, so a tap before it is done doesn't move the sort on. The sound
    // comes only when the order has changed.
    if (!isInit_ || !tools_.cycleSort(itemKind())) return;
    playSE("tap");
    pendingPage_ = 0;
    SetList(false);
}

void FriendWarehouse::OnFilter(int button) {
    // The buttons only make sense for crops; on another tab a late tap is ignored before it can
    // change the settings.
    if (!isInit_ || tab() != WarehouseKind::Crop) return;
    playSE("tap");
    tools_.toggleCropFilter(button);
    pendingPage_ = 0;
    SetList(false);
}

void FriendWarehouse::OnAvatarFilter() {
    playSE("tap");
    if (tab() != WarehouseKind::Avatar) return;
    // Only brings up the filter. The list changes when it is confirmed, through `onConfirmed` from
    // `onStart`, and then begins at the first page.
    avatarFilter_->setActive(true);
    avatarFilter_->setInfo();
    avatarFilter_->Rise();
    pendingPage_ = 0;
}

void FriendWarehouse::OnKeyword() {
    tools_.askKeyword(bind(&FriendWarehouse::keywordTyped));
}

void FriendWarehouse::keywordTyped(const std::string& text) {
    // When the tools don't take the text, list and page stay as they are.
    if (!tools_.takeKeyword(text)) return;
    pendingPage_ = 0;
    SetList(false);
}

void FriendWarehouse::OnPictureBook() {
    playSE("tap");
    if (tab() != WarehouseKind::Avatar || !isInit_) return;
    tools_.togglePictureBook();
    pendingPage_ = 0;
    // The cells have to be collected again, unlike for a filter: the picture book is one of the
    // things `collect` is told.
    SetList(true);
}

void FriendWarehouse::OnPresent() {
    // A copy taken before closing, so what the host receives doesn't depend on what closing does
    // to this store. The friend kind is also set before the host opens the chooser.
    const UserStatus user = userData_.m_user;
    setActive(false);
    AppFunc::getGameData().m_friendKind = FriendKind::Present;
    host_.openPresent(user);
}

// Marks the tapped cell and opens its information. Outside the picture book the cell itself has
// all that is needed. In the picture book the dictionary must tell where the item is had; if it
// has no usable entry, one is fetched first.
void FriendWarehouse::OnListTap(int position) {
    const GridCell cell = cells_.at(grelo::at(shown_, position));
    const WarehouseKind kind = tab();
    playSE("tap");
    cursorId_ = position;
    cursorTab_ = kind;
    for (const auto& each : grid_->cells()) {
        // Moves the mark on the cells already drawn, without filling the grid again. Hidden nodes
        // are included in the search because the cursor of an unmarked cell is inactive.
        if (Node* cursor = each->node().FindDeep("listCursor", Node::IncludeInactive))
            cursor->setActive(each->id == position);
    }
    if (!(tools_.pictureBookCheck && kind == WarehouseKind::Avatar)) {
        confirm_->setItem(cell.itemId, kind, cell.num, cell.isLock, cell.rank, false, ObtainableID::None, -1);
        confirm_->open();
        return;
    }
    const auto& dictionary = appManager().ItemDictionaryData;
    if (const auto* entry = dictionary.usable(ItemKind::Avatar, cell.itemId, CommonFunc::getServerRequestTime())) {
        // Keeps the number within the range -1 to 2 before the cast: 5 becomes 2 and -3 becomes
        // -1. The gacha's id is passed on only for that source; the others get -1.
        const auto source = static_cast<ObtainableID>(std::clamp(entry->obtainableId, -1, 2));
        confirm_->setItem(cell.itemId, kind, cell.num, cell.isLock, cell.rank, true, source,
                          source == ObtainableID::Gacha ? entry->gacha_id : -1);
        confirm_->open();
        return;
    }
    // One look-up at a time, and none while the list is being reloaded under the finger.
    if (loading_.running() || asking_.running()) return;
    asking_ = start(fetchDictionary(position));
}

/// Where the page's items are had, for those the dictionary lacks today; then the information on the tapped one.
Task FriendWarehouse::fetchDictionary(int position) {
    // Copied, not referenced: the cells may be collected again while the request is awaited, and
    // the tapped item is still needed after it.
    const GridCell cell = cells_.at(grelo::at(shown_, position));
    auto& dictionary = appManager().ItemDictionaryData;
    std::vector<int> ids;
    const int first = grid_->pageNum() * grid_->perPage();
    // The last page may be short: with 12 cells a page and 30 shown, page 2 runs from 24 to 30,
    // not to 36.
    const int end = std::min(static_cast<int>(shown_.size()), first + grid_->perPage());
    for (int p = first; p < end; ++p) ids.push_back(cells_.at(shown_[p]).itemId);
    // The whole page is asked for at once, so later taps on its other items can be answered from
    // the dictionary.
    const std::vector<int> missing = dictionary.missing(ItemKind::Avatar, ids, CommonFunc::getServerRequestTime());
    const Json reply = co_await command("item_dictionary.get_item_data",
                                        {{"item_kind", static_cast<int>(tab())}, {"item_id", missing}})
                           .refusal(1, T::_("FriendWarehouseBase#3597"))
                           .otherwise(T::_("FriendWarehouseBase#3600"));
    if (reply["dic_data"]) dictionary.store(ItemKind::Avatar, reply["dic_data"]);
    // Runs even if the reply brought no entries, so the tap still opens the information.
    confirm_->setItemNonPrams(cell.itemId, cell.num, cell.isLock);
    confirm_->open();
}

void FriendWarehouse::OnBack() {
    // Closed before the host is called, which may lead straight to another screen.
    setActive(false);
    host_.back();
}

} // namespace grelo
