/*
 * Shows what the player holds and lets them choose one thing, or several at once, to give to
 * another user. SetInfo() resets the state for a new target; building the view then starts load(),
 * which asks the server for the target's release status and the player's items. Whatever changes
 * the tab, category, filter, sort or keyword ends in SetList(), which works out the visible cells
 * and clears the counts chosen so far. A grid position is an index into shown_ and picked_, and
 * shown_ in turn holds indexes into cells_. Taps lead to the confirmation pop-up, and the ways out
 * go through the callbacks of the host.
 */
#include "game/friends/presents/friend_present.h"

#include <algorithm>
#include <cmath>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/quest_priority.h"
#include "game/friends/presents/friend_present_confirm.h"
#include "game/friends/presents/present_rules.h"
#include "game/friends/warehouse/friend_grid_places.h"
#include "game/net/command.h"
#include "game/tutorial/quest_detail.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/sound_player.h"
#include "game/ui/touch_checker.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

using IdxList::Sort;

constexpr const char* listLocalDataFileName = "PresentListConf";
// listConf() passes this to upgradeTo() straight after loading, before any saved entry is looked
// up.
constexpr int listLocalDataVer = 2;

using namespace FriendGridPlaces;
// The multi-present buttons, measured from the middle of the screen, where the design's window is centred.
constexpr float modeButtonsX = 0.5f + 0.3641104f, sendY = 0.5f - 0.13745704f, backY = 0.5f - 0.2657503f;

// A tab's index in the strip is its index in kindTabs, from which OnTab() reads the kind.
// Reordering the table is therefore enough to reorder the tabs.
struct KindTab {
    WarehouseKind kind;
    const char* picture;
};

// Left to right, as in the friend warehouse.
constexpr KindTab kindTabs[] = {
    {WarehouseKind::Avatar, "tab_093"}, {WarehouseKind::Object, "tab_091"}, {WarehouseKind::Interior, "tab_092"},
    {WarehouseKind::Crop, "tab_090"},   {WarehouseKind::Item, "tab_094"},
};

// InitView() makes the ticket and interval widgets only while this holds. Code that touches them
// has to check this or the handle first.
bool ticketMode() {
    return AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE;
}

// The kinds whose presents are limited by tickets. Crops and support items are limited by AP and
// the interval instead, as presentsLimit() shows.
bool isTicketKind(WarehouseKind kind) {
    return kind == WarehouseKind::Object || kind == WarehouseKind::Avatar || kind == WarehouseKind::Interior;
}

/// `category` names what the list holds, as the column of categories shows it. A keyword that finds nothing is told
/// in the grid's own words.
std::string emptyListText(WarehouseKind kind, int category, bool keyword) {
    const std::string word = categoryWord(friendGridWords(), kind, category);
    const std::string more = AppDefine::LIST_COMMON_EXPLANATORY_TEXT();
    switch (kind) {
    case WarehouseKind::Crop:
        return (keyword ? T::_("FriendWarehouseBase#2396", AppDefine::ITEM_KIND_CROP_NAME())
                        : T::_("FriendPresent#760", AppDefine::PRESENT_NAME(), AppDefine::ITEM_KIND_CROP_NAME())) +
               more;
    case WarehouseKind::Object:
        return (keyword ? T::_("FriendWarehouseBase#2418", word)
                        : T::_("FriendPresent#767", AppDefine::PRESENT_NAME(), word)) +
               more;
    case WarehouseKind::Avatar:
        return (keyword ? T::_("FriendWarehouseBase#2452", word)
                        : T::_("FriendPresent#774", AppDefine::PRESENT_NAME(), word)) +
               more;
    case WarehouseKind::Interior:
        return (keyword ? T::_("FriendWarehouseBase#2475", word)
                        : T::_("FriendPresent#781", AppDefine::PRESENT_NAME(), word)) +
               more;
    case WarehouseKind::Item:
        // The keyword is ignored here because this tab has no keyword button and a change of tab
        // clears the keyword.
        return T::_("FriendPresent#788", AppDefine::PRESENT_NAME(), AppDefine::ITEM_KIND_ITEM_NAME());
    default: return {};
    }
}

} // namespace

// SetList() hands this to collect() as the test for what enters the list. Locks count for objects,
// clothes and interior, not for crops and support items; a kind not named here is refused.
bool isGivable(const GridCell& cell) {
    const AppGameData& game = AppFunc::getGameData();
    switch (cell.kind) {
    case ItemKind::Crop: return game.getCropData(cell.itemId).ungivable != 1;
    case ItemKind::Object: return game.getObjectData(cell.itemId).ungivable != 1 && !cell.isLock;
    case ItemKind::Avatar:
        // A worn piece is refused when it is the single one. With two held and one worn the cell
        // is listed, and givablePieces() then leaves one to give.
        return game.getAvatarData(cell.itemId).ungivable != 1 && !cell.isLock && (cell.num != 1 || !cell.equip);
    case ItemKind::Interior: return game.getInteriorData(cell.itemId).ungivable != 1 && !cell.isLock;
    case ItemKind::Item: return game.getItemData(cell.itemId).ungivable != 1;
    default: return false;
    }
}

// The base is built before the members, so showsMenu is read from the parameter before host_ moves
// out of it.
FriendPresent::FriendPresent(Host host)
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace,
             .hidesMenu = false,
             .showsMenu = host.showsMenu}),
      host_(std::move(host)) {}

void FriendPresent::onStart() {
    Popup::onStart();
    avatarFilter_ = node().spawn<FlagFilter>("FriendPresentAvatarFilter", FlagFilter::avatarForm());
    avatarFilter_->onConfirmed = bind(&FriendPresent::avatarFiltered);
    touchChecker_ = node().add<TouchChecker>();
    touchChecker_->onTapped = bind(&FriendPresent::Tapped);
    confirm_ = node().spawn<FriendPresentConfirm>("FriendPresentConfirm", *this);
    // Made only when the host brings no level-up display of its own. levelUpThenReturn() tests the
    // same condition before using it, so the two must stay in step.
    if (!host_.levelUp) levelUpPop_ = node().spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
}

void FriendPresent::onDestroy() {
    // Without a load the container holds nothing from the file, and saving it would overwrite the
    // stored settings. A sample host never loads, as listConf() returns early for it, so it never
    // writes either.
    if (isLoadFile_) fileCtrl_.save(listLocalDataFileName);
    Popup::onDestroy();
}

// Has to come before the view is built, since InitView() reads the tab and the target's name set
// here.
void FriendPresent::SetInfo(const UserStatus& target) {
    target_ = target;
    // Nothing of the previous user may show as this one's until the release reply has come.
    otherData_ = AppUserData{};
    otherData_.m_user = target;
    warehouseView_ = 0;
    possessedCheck_ = false;
    // With tickets, on the kind that the opener stored, such as that of a present being answered.
    tab_ = ticketMode() && !host_.sample ? gridKind(AppFunc::getGameData().m_warehouseKind) : WarehouseKind::Crop;
    // Forgetting what was fetched makes fetchItems() ask the server again.
    fetched_.clear();
    cropKind_ = objectKind_ = avatarKind_ = -1;
    // Interior starts on category 0; the others start on -1, which emptyText() counts as all
    // categories together.
    interiorKind_ = 0;
    keyword_.clear();
    specialChecked_ = false;
    sampleConf_ = {.kind = static_cast<int>(WarehouseKind::Crop), .optFilter = 0, .sort = Sort::UpdateTimeDesc};
    // The minutes still to wait since the last present to this user. Without tickets it is -1,
    // which the texts and buttons treat as no wait, like any value below 1.
    presentIntervalTime_ = ticketMode()
                               ? presentMinutesLeft(target.lastPresentDttm, AppDefine::tunables().PRESENT_INTERVAL_TIME,
                                                    CommonFunc::getServerRequestTime())
                               : -1;
}

GUI3DTextureBase* FriendPresent::cellWidget(int position) const {
    return grid_ ? grid_->cell(position) : nullptr;
}

// Returns copies, so the result stays valid when cells_ is collected again.
std::vector<GridCell> FriendPresent::shownCells() const {
    std::vector<GridCell> shown;
    for (const int index : shown_) shown.push_back(cells_.at(index));
    return shown;
}

// Gives the current tab's filter and sort, loading the file on first use and adding a default
// entry for a tab that has none. Ask for it again after a change of tab instead of keeping the
// reference, as the answer depends on tab_ and the container may have grown.
ListConfig& FriendPresent::listConf() {
    if (host_.sample) return sampleConf_;
    ListConfigContainer& container = fileCtrl_.container;
    if (!isLoadFile_) {
        fileCtrl_.load(listLocalDataFileName);
        container.upgradeTo(listLocalDataVer, listLocalDataFileName);
        isLoadFile_ = true;
    }
    const int kind = static_cast<int>(tab_);
    if (ListConfig* found = container.getConfig(kind)) return *found;
    // Clothes start with a filter chosen by the player's own sex, the other kinds with no filter
    // bits.
    const int filter =
        tab_ == WarehouseKind::Avatar ? static_cast<int>(defaultAvatarFilter(AppFunc::getUserData().m_user.sex)) : 0;
    container.configs.push_back({.kind = kind, .optFilter = filter, .sort = Sort::UpdateTimeDesc});
    // Writes the new entry at once. Later changes to an entry are written by onDestroy().
    fileCtrl_.save(listLocalDataFileName);
    return container.configs.back();
}

// The view

void FriendPresent::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    game.m_naviKind = NaviKind::Present;
    // Done before any list is built, because SetList() relies on these sorts when it sets the
    // active list.
    registerGridSorts(AppFunc::getUserData().m_itemIdx, cells_);
    view.frame("background", "window_slice01", view.part({0.369f, 0.5f}, {0.728f, 0.97f})).blocking();
    view.frame("listWindow", "window_slice02_0", listWell(view));

    std::vector<Tab> tabs;
    int selected = 0;
    for (const KindTab& each : kindTabs) {
        if (each.kind == tab_) selected = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tab{}", static_cast<int>(each.kind)), each.picture});
    }
    tabs_ = view.add<TabStrip>("tabItem", tabs, view.box().at(tabsStart), bind(&FriendPresent::OnTab));
    tabs_->select(selected);

    tabLeft_ = view.add<Scroller>("tabLeft", ScrollerStyle{.area = categoryArea(view), .background = "parts_047"});
    grid_ = view.add<ItemGrid>(
        "grid", ItemGridStyle{.area = listArea(view, false), .pagePlace = pagePlace, .pageSpread = pageSpread});
    // Both callbacks receive a position in the shown list, not an index into cells_.
    grid_->makeCell = bind(&FriendPresent::fillCell);
    grid_->onTap = bind(&FriendPresent::OnListTap);
    explainListText_ = view.text("explainListText", "", 52).atPoint(grid_->area().centre());

    sortBtn_ = view.button("sortBtn", "button_sort_des", bind(&FriendPresent::OnSort)).at(toolSlots[0], toolsY);
    // The seeds right of the produce.
    filSeedBtn_ = view.button("filSeedBtn", "button_431", bind(&FriendPresent::OnFilter, 0)).at(toolSlots[2], toolsY);
    filProduceBtn_ =
        view.button("filProduceBtn", "button_432", bind(&FriendPresent::OnFilter, 1)).at(toolSlots[1], toolsY);
    filAvatarBtn_ =
        view.button("filAvatarBtn", "button_441", bind(&FriendPresent::OnAvatarFilter)).at(toolSlots[1], toolsY);
    keywordBtn_ = view.button("keywordBtn", "button_408_2", bind(&FriendPresent::OnKeyword)).at(toolSlots[3], toolsY);
    possessedBtn_ =
        view.button("possessedBtn", "button_451_2", bind(&FriendPresent::OnPossessed)).at(toolSlots[2], toolsY);
    // Hidden until SetList() finds the clothes tab open and the target's release status equal to
    // 1.
    possessedBtn_->hide();
    keyboard_ = view.add<KeyboardInput>("keyboard");
    // The tutorial locks these three here; setPresentsButton() disables the multi-present button
    // for the same reason.
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        for (auto* button : {&sortBtn_, &keywordBtn_, &filAvatarBtn_}) (*button)->setTouchable(false);
    }
    setTabLeft();

    const float right = 0.865f;
    explainPresent_ = view.picture("explainPresent", "parts_124_2").at(0.86f, 0.7f);
    if (ticketMode()) {
        explainPresentWide_ = view.picture("explainPresentWide", "parts_present_exp_frame").at(0.86f, 0.63f).hidden();
    }
    subjectName_ = view.text("subjectName", T::_("FriendPresent#238"), 48)
                       .atPoint(explainPresent_->bounds().at({0.5f, 0.4f}))
                       .fitted(0.7f * explainPresent_->width());
    subjectName_->ChangeText(T::_(host_.subjectKey, target_.name));
    // With tickets off these handles stay empty, which is why setSideTexts() and
    // setPresentsButton() test them.
    if (ticketMode()) {
        remainPresentLimitTime_ =
            view.text("remainPresentLimitTime", "", 35).aligned(TextAlignment::Left).at(0.86f, 0.55f);
        remainPresentLimitTime_->hide();
        ticketNumTextFrame_ = view.picture("ticketNumTextFrame", "present_ticket_frame").at(0.85f, 0.505f).hidden();
        posesionPresentTicketNum_ =
            view.text("posesionPresentTicketNum",
                      fmt::format(std::locale("C"), "{:L}", AppFunc::getUserData().m_user.presentTicketNum), 42)
                .on(*ticketNumTextFrame_, 0.68f, 0.4f)
                .fitted(CommonFunc::getFontBoundSize("9,999", 42).x);
        posesionPresentTicketNum_->hide();
        ticketConsumeExplainText_ = view.text("ticketConsumeExplainText", T::_("FriendPresent#333"), 35)
                                        .at(right, 0.61f)
                                        .fitted(0.22f * view.width());
        ticketConsumeExplainText_->hide();
    }
    // In the multi-present mode the count of what is chosen stands where the ticket explanation stood.
    explainPresents_ = view.text("explainPresents", "", 48).at(right, 0.61f).moved(0, -10).fitted(0.22f * view.width());
    explainPresents_->hide();
    multiplePresentsBtn_ =
        view.button("multiplePresentsBtn", "button_453", bind(&FriendPresent::OnPresents)).at(modeButtonsX, sendY);
    multiplePresentsBtn_->hide();
    // Shares its place with the start button. setPresentsButton() shows at most one of them,
    // depending on the mode.
    dependBtn_ =
        view.button("dependBtn", "button_345", bind(&FriendPresent::OnDepend)).at(modeButtonsX, sendY).sound("tap");
    dependBtn_->hide();
    backBtn_ =
        view.button("backBtn", "button_346", bind(&FriendPresent::OnPresentsBack)).at(modeButtonsX, backY).silent();
    backBtn_->hide();
    const WayBack back = host_.wayBack();
    auto& wayBack = view.button(back.name, back.picture, bind(&FriendPresent::OnReturn))
                        .scaled(back.scale)
                        .at(1, 1, Anchor::UpperRight)
                        .sound("tap");
    // A lesson's chooser stands as the real one does, but its way back leads nowhere.
    if (host_.sample) wayBack.setTouchable(false);
    grid_->onPage = bind(&FriendPresent::OnPage);

    // The pinned quest. Our pin is drawn at the size that the halved picture has.
    questPriorityBtn_ = view.button("questPriorityBtn", "button_443", bind(&FriendPresent::OnQuestPriority))
                            .at(0.5f + 0.3f, 0.5f + 0.42f);
    questPriorityInvalidBtn_ =
        view.button("questPriorityInvalidBtn", "button_444", bind(&FriendPresent::OnQuestPriority))
            .at(0.5f + 0.3f, 0.5f + 0.42f);
    questPriorityBtn_->hide();
    questPriorityInvalidBtn_->hide();
    // In the tutorial and in a sample neither of the two pin buttons is shown, so the quest code
    // below cannot be reached from them.
    if (!AppFunc::getUserData().m_user.getTutorialFlg() && !host_.sample) checkQuestPriority();
    clipExplainObj_ = view.picture("clipExplainObj", "window_045")
                          .leftOf(*questPriorityInvalidBtn_, 4)
                          .moved(0, -40)
                          .layer(LayerName::PopUp);
    const View balloon = clipExplainObj_->inside();
    clipExplainText_ = balloon.text("clipExplainText", "", 42).wrapped(0.84f * balloon.width());
    clipExplainText_->aligned(TextAlignment::Left).at(0.47f, 0.5f);
    clipExplainObj_->hide();
    priorityExplanation_ = false;
    viewScene_ = GridMode::None;
    picked_.clear();
    setSideTexts();

    // Ends a load still running from before, so that it cannot go on filling the view just built.
    loading_.stop();
    loading_ = start(load());
}

// Loading

Task FriendPresent::load() {
    // The pop-up may have been closed during the frame waited for, so this is checked before
    // anything is requested.
    co_await nextFrame();
    if (!isOpen()) co_return;
    if (host_.sample) {
        // A sample needs no server: the host's crops go into a separate store, which SetList()
        // prefers while host_.sample is set.
        sampleData_.m_haveCrop = *host_.sample;
        SetList(true);
        co_return;
    }
    const Json reply = co_await command("user.get_warehouse_release_status", {{"tuid", target_.id}})
                           .otherwise(T::_("FriendPresent#1433"), bind(&FriendPresent::fail));
    warehouseView_ = reply["warehouse_release_status"].asInt(0);
    // These are the target's clothes. They stay apart from the player's data and are listed only
    // while possessedCheck_ is on.
    if (reply["avatar_item"]) otherData_.setHaveAvatar(reply["avatar_item"]);
    // Must finish before the test for special crops, which looks at the crops just received.
    co_await fetchItems();
    // On the first load of the crops, the special ones first when the player holds any to give.
    if (!specialChecked_ && tab_ == WarehouseKind::Crop) {
        // Set whatever the test finds, so the category is chosen for the player at most once after
        // each SetInfo().
        specialChecked_ = true;
        if (setKindCropSpecial(AppFunc::getUserData())) {
            cropKind_ = static_cast<int>(CropCategoryEnum::Special);
            // The column was built on the old category, so it is rebuilt to mark the new one and
            // bring it into view.
            setTabLeft();
        }
    }
    SetList(true);
}

// Asks for the current tab's items unless they are already here. The reply is written into the
// player's shared data, and parts missing from the reply leave the old data standing.
Task FriendPresent::fetchItems() {
    if (std::ranges::find(fetched_, tab_) != fetched_.end()) co_return;
    // Copied before the wait, so that what is recorded in fetched_ is what was asked for, whatever
    // tab_ holds when the reply comes.
    const WarehouseKind kind = tab_;
    // The first request also brings the crops when another kind is open: the added 1 is the crop
    // bit. It is added, not or-ed, so it counts on itemRequestBits() leaving that bit clear for
    // the other kinds.
    const int bits = itemRequestBits(kind) + (kind != WarehouseKind::Crop && fetched_.empty() ? 1 : 0);
    const Json reply = co_await command("user.get_item", {{"id", bits}, {"tuid", AppFunc::getUserData().m_user.id}})
                           .otherwise(T::_("FriendWarehouseBase#4010"), bind(&FriendPresent::fail));
    AppUserData& user = AppFunc::getUserData();
    if (reply["user"]) setUserWarehouse(user.m_user, reply["user"]);
    if (reply["crop"]) user.setHaveCrop(reply["crop"]);
    if (reply["object"]) user.setHaveObject(reply["object"]);
    if (reply["avatar_item"]) user.setHaveAvatar(reply["avatar_item"]);
    if (reply["avatar_possessed_item_nums"]) {
        possessedItem_.clear();
        for (const Json& counts : reply["avatar_possessed_item_nums"]) {
            possessedItem_.push_back(fromJson<std::vector<int>>(counts));
        }
    }
    if (reply["support_item"]) user.setItem(reply["support_item"]);
    if (reply["interior_item"]) user.setHaveInterior(reply["interior_item"]);
    fetched_.push_back(kind);
    // Records the crops that came along, so opening their tab later needs no request. A second
    // entry for the crop tab itself would not disturb the search above.
    if (bits & 1) fetched_.push_back(WarehouseKind::Crop);
}

// Points the friend scene back at the friend list and closes the pop-up before the host is told,
// so the host acts with this one already inactive.
void FriendPresent::fail() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    setActive(false);
    host_.failed();
}

// The list

void FriendPresent::SetList(bool isListRecreate) {
    // Rebuilds the visible list. With true the cells are collected again from their store, needed
    // after new data or a change of kind or store; with false the cells already collected are only
    // filtered and sorted anew. Does nothing until the view has its grid.
    if (!grid_) return;
    AppUserData& user = AppFunc::getUserData();
    // The support items take the full width and go without the choices of the other tabs: further
    // down they get category -1, filter 0 and a fixed sort.
    const bool fullWidth = tab_ == WarehouseKind::Item;
    // Dropped here, before the store is chosen, so another tab can never list the target's data.
    if (tab_ != WarehouseKind::Avatar || warehouseView_ != 1) possessedCheck_ = false;
    possessedBtn_->show(tab_ == WarehouseKind::Avatar && warehouseView_ == 1);
    possessedBtn_->changeFaces(possessedCheck_ ? "button_451_0" : "button_451_2");
    setToolButtons();

    grid_->reshape(listArea(view(), fullWidth), fullWidth ? 5 : 4, 3, false);
    if (isListRecreate) {
        // The sample comes first, then the target's clothes, then the player's own things. The
        // index used for sorting is the player's in all three cases.
        const AppUserData& store = host_.sample ? sampleData_ : possessedCheck_ ? otherData_ : user;
        cells_.collect(store, user.m_itemIdx, {.kind = itemKind(), .friendItems = true, .accept = isGivable});
    }
    ListConfig& conf = listConf();
    if (tab_ != WarehouseKind::Item) showGridSort(*sortBtn_, conf.sort);
    if (tab_ == WarehouseKind::Avatar) {
        conf.optFilter = avatarOptFilter(avatarFilter_->value, conf.optFilter);
        // When the bits 4, 8 and 16 are all set, the value becomes 16 + 8 + 4 + 1, so 30 turns
        // into 29. The filter of this build has been worked out already, so the change counts from
        // the next one.
        if ((avatarFilter_->value & 28) == 28) avatarFilter_->value = 29;
    }
    const int category = tab_ == WarehouseKind::Item ? -1 : categoryOfTab();
    (void)user.m_itemIdx.setActiveList({itemKind(), category, tab_ == WarehouseKind::Item ? 0 : conf.optFilter},
                                       tab_ == WarehouseKind::Item ? Sort::UpdateTimeDesc : conf.sort);
    // The index has applied category, filter and sort; the keyword narrows the result last. The
    // order of shown_ is the order on the grid.
    shown_ = cells_.matching(user.m_itemIdx.activeViewIndexs(), keyword_);
    // Every build starts the choice afresh.
    picked_.assign(shown_.size(), 0);
    // Stays on the current page. Callers that want the first page call show(0, 0) before coming
    // here.
    grid_->show(shown_.size(), grid_->pageNum());
    explainListText_->atPoint(grid_->area().centre());
    explainListText_->ChangeText(shown_.empty() ? emptyText(category) : "");
    explainListText_->wrapped(0.95f * grid_->area().width);
    setSideTexts();
    setPresentsButton();
    appManager().loadMaskActive(false);
    appManager().loadAndServerObjActive(false);
}

void FriendPresent::fillCell(GUI3DTextureBase& cell, int position) {
    const GridCell& info = cells_.at(grelo::at(shown_, position));
    const View card = cell.inside();
    const ItemKind pictureKind = info.pictureKind();
    auto& picture =
        card.item("picture", pictureKind, info.itemId).sized(0.8f * card.width(), 0.8f * card.height()).at(0.5f, 0.54f);
    CommonFunc::setCropRankHarvestIcon(info.itemId, pictureKind, picture);
    // Capped to keep the number short: 1200000 shows as 999999.
    card.text("listNum", std::to_string(std::min(info.num, 999999)), 34).bold().at(0.89f, 0.16f, Anchor::MiddleRight);
    card.picture("listEquip", "icon_025").at(0, 0, Anchor::LowerLeft).shown(info.equip);
    // The count chosen in the multi-present mode. SetList() zeroes these counts, so the badge is
    // hidden after a rebuild.
    const int count = picked(position);
    auto& badge = card.picture("listPresentsBG", "parts_158")
                      .sized(0.5f * card.width(), 0.22f * card.width())
                      .at(0.97f, 0.97f, Anchor::UpperRight)
                      .shown(count >= 1);
    badge.inside()
        .text("listPresentsText", T::_("FriendWarehouseBase#2368"), 28)
        .bold()
        .colored(Palette::white)
        .at(0.5f, 0.5f)
        .ChangeText(count >= 1 ? T::_("FriendPresent#977", count) : "");
}

std::string FriendPresent::emptyText(int category) const {
    // Clothes that the sex filter alone hides are said to be hidden, not missing.
    if (tab_ == WarehouseKind::Avatar && keyword_.empty() && !avatarFilter_->showsAll() && possessedItem_.size() > 7) {
        // Adds up the player's counts for the open category, or for all of them when it is
        // negative. Counts of 0, 3 and 2 give 3 for category 1 and 5 for -1. The size test above
        // is what makes index 7 valid.
        int held = 0;
        const auto& all = possessedItem_[7];
        for (std::size_t c = 0; c < all.size(); ++c) {
            if (category < 0 || static_cast<int>(c) == category) held += all[c];
        }
        if (held > 0) return T::_("myHomeWarehouse#HiddenByFilter");
    }
    return emptyListText(tab_, category, !keyword_.empty());
}

/// The interval line of the crop and support item tabs, and the ticket count of the other kinds; only while tickets
/// are on.
void FriendPresent::setSideTexts() {
    if (!ticketMode() || !remainPresentLimitTime_) return;
    const bool tickets = isTicketKind(tab_);
    // Ticket kinds do not wait, so the minutes matter for crops and support items alone, and only
    // from 1 upwards.
    const bool waits = !tickets && presentIntervalTime_ >= 1;
    // A tenth of the small frame below its middle; a tenth higher over the tickets' taller frame.
    subjectName_->atPoint(explainPresent_->bounds().at({0.5f, tickets ? 0.5f : 0.4f}));
    // The two frames have opposite conditions, so exactly one of them is shown.
    explainPresent_->show(!tickets && !waits);
    explainPresentWide_->show(tickets || waits);
    for (GUI3DTextureBase* each : {static_cast<GUI3DTextureBase*>(ticketNumTextFrame_.get())}) each->show(tickets);
    posesionPresentTicketNum_->show(tickets);
    ticketConsumeExplainText_->show(tickets);
    // Until the list has come, the plain state of the interval; the list's build then says what the mode costs.
    remainPresentLimitTime_->ChangeText(waits ? GetPresentStatusString(presentIntervalTime_) : "");
    remainPresentLimitTime_->show(waits);
}

// Gives nothing while tickets are off, one text below 1 minute, and otherwise a text with the
// minutes left and the AP a present costs meanwhile.
std::string GetPresentStatusString(int remainTime) {
    if (!ticketMode()) return {};
    if (remainTime < 1) return T::_("FriendPresent#1200");
    return T::_("FriendPresent#1196", remainTime, AppDefine::tunables().PRESENT_FORCE_SEND_AP);
}

// Taps

void FriendPresent::OnTab(int index) {
    const WarehouseKind kind = grelo::at(kindTabs, index).kind;
    // A tap on the open tab changes nothing, so a choice of several survives it.
    if (kind == tab_) return;
    closeExplanation();
    tab_ = kind;
    viewScene_ = GridMode::None;
    // Each kind opens on all its categories again, the crops too after the special ones were chosen for the player.
    cropKind_ = objectKind_ = avatarKind_ = -1;
    interiorKind_ = 0;
    clearKeyword(false);
    setTabLeft();
    // Stops the earlier load first; otherwise its late reply could rebuild the list in the middle
    // of the new one.
    loading_.stop();
    // The lambda captures nothing and takes the object as a parameter. The closure is gone once
    // this statement ends, while a coroutine keeps its parameters, so a captured this would be
    // lost at the first wait.
    loading_ = start([](FriendPresent& self) -> Task {
        co_await self.fetchItems();
        // SetList() keeps the grid's page, so the page is reset here or the new kind could open in
        // the middle.
        self.grid_->show(0, 0);
        self.SetList(true);
    }(*this));
}

// The column of categories, the filters and the keyword

int& FriendPresent::categoryOfTab() {
    // Returns a reference, so OnTabLeftTap() changes the open tab's category by writing through
    // it.
    switch (tab_) {
    case WarehouseKind::Crop: return cropKind_;
    case WarehouseKind::Object: return objectKind_;
    case WarehouseKind::Avatar: return avatarKind_;
    case WarehouseKind::Interior: return interiorKind_;
    // Set back to -1 on each call, so nothing written through an earlier reference can linger.
    default: noCategory_ = -1; return noCategory_;
    }
}

// Rebuilds the column from nothing for the open tab, and switches it off when that kind has no
// categories.
void FriendPresent::setTabLeft() {
    if (!tabLeft_) return;
    tabLeft_->clear();
    const auto& rows = categoryRows(tab_);
    tabLeft_->node().setActive(!rows.empty());
    if (rows.empty()) return;
    std::vector<Tab> tabs;
    int selected = 0;
    for (const CategoryRow& row : rows) {
        if (row.category == categoryOfTab()) selected = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tabLeft{}", tabs.size()), row.picture});
    }
    const View& content = tabLeft_->content();
    categories_ = content.add<TabStrip>("tabLeftList", tabs, content.box().at({1, 1}),
                                        bind(&FriendPresent::OnTabLeftTap), TabFlow::Down);
    categories_->passingEveryTap().select(selected);
    // Tab 0 exists because the function has returned already when there are no rows.
    const float rowHeight = categories_->tab(0).height();
    // The scroll below puts the chosen row's lower edge at the bottom of the visible part. With
    // rows of 100 and 600 visible, row 7 scrolls by 800 - 600 = 200, while row 2 would give -300
    // and stays at 0.
    tabLeft_->setLength(rowHeight * static_cast<float>(rows.size()));
    // The chosen category in view, as a special crop chosen for the player may be the last one.
    tabLeft_->scrollTo(std::max(0.0f, rowHeight * static_cast<float>(selected + 1) - listHeight * view().height()));
}

// Runs on every build of the list, so the buttons follow the tab, the keyword and the filters
// without being updated by the tap handlers.
void FriendPresent::setToolButtons() {
    using enum WarehouseKind;
    const WarehouseKind kind = tab_;
    sortBtn_->show(kind != Item);
    keywordBtn_->show(kind != Item);
    filSeedBtn_->show(kind == Crop);
    filProduceBtn_->show(kind == Crop);
    filAvatarBtn_->show(kind == Avatar);
    // Beside the filters where there are some.
    keywordBtn_->at(toolSlots[kind == Crop || kind == Avatar ? 3 : 1], toolsY);
    keywordBtn_->changeFaces(keyword_.empty() ? "button_408_2" : "button_408_1");
    if (kind == Crop) {
        const int filter = listConf().optFilter;
        // The filter is a pair of bits: 2 belongs to the seed button and 1 to the produce button,
        // so 3 marks both.
        filSeedBtn_->changeFaces(filter == 2 || filter == 3 ? "button_431_2" : "button_431_0");
        filProduceBtn_->changeFaces(filter == 1 || filter == 3 ? "button_432_2" : "button_432_0");
    }
    filAvatarBtn_->changeFaces(avatarFilter_->showsAll() ? "button_441_2" : "button_441_0");
}

void FriendPresent::OnTabLeftTap(int row) {
    // A drag that scrolls the column may end on a row; it must not choose that category.
    if (tabLeft_->isDraged()) return;
    playSE("tap");
    const int category = grelo::at(categoryRows(tab_), row).category;
    int& selected = categoryOfTab();
    if (selected == category) return;
    selected = category;
    categories_->select(row);
    viewScene_ = GridMode::None;
    // Cleared before the rebuild, or the old keyword would still narrow the new category. The
    // player is told, unlike on a change of tab.
    clearKeyword(true);
    grid_->show(0, 0);
    // The kind is the same, so the collected cells still serve and only the filtering is done
    // again.
    SetList(false);
}

// Toggles one bit of the tab's stored filter. From 0, the seed button gives 2, the produce button
// then 3, and the seed button again 1.
void FriendPresent::OnFilter(int button) {
    playSE("tap");
    if (tab_ != WarehouseKind::Crop) return;
    // The seed button leaves out the produce, and the produce button the seeds.
    listConf().optFilter ^= button == 0 ? 2 : 1;
    viewScene_ = GridMode::None;
    grid_->show(0, 0);
    SetList(false);
}

void FriendPresent::OnAvatarFilter() {
    playSE("tap");
    // Opening the filter ends a choice of several, whatever the pop-up's answer.
    viewScene_ = GridMode::None;
    if (tab_ == WarehouseKind::Avatar) {
        avatarFilter_->setActive(true);
        avatarFilter_->setInfo();
        avatarFilter_->Rise();
    }
    // Rebuilds at once behind the open filter, so the buttons leave the multi-present mode.
    // avatarFiltered() builds the list again when the filter is confirmed.
    grid_->show(0, 0);
    SetList(false);
}

// The new value is not passed in; SetList() reads it from the filter pop-up itself.
void FriendPresent::avatarFiltered() {
    viewScene_ = GridMode::None;
    grid_->show(0, 0);
    SetList(false);
}

void FriendPresent::OnKeyword() {
    if (keyboard_->isOpen()) return;
    keyboard_->open(keyword_, bind(&FriendPresent::keywordTyped));
}

void FriendPresent::keywordTyped(const std::string& text) {
    // The same text again keeps the page and any choice of several.
    if (text == keyword_) return;
    keyword_ = text;
    viewScene_ = GridMode::None;
    grid_->show(0, 0);
    SetList(false);
}

void FriendPresent::clearKeyword(bool showMessage) {
    if (keyword_.empty()) return;
    keyword_.clear();
    if (showMessage) grelo::showMessage(AppDefine::CANCEL_KEYWORD_MESSAGE_TEXT(), 3.5f);
}

void FriendPresent::OnSort() {
    viewScene_ = GridMode::None;
    // A reference to the stored entry, so the new sort belongs to this tab and is saved with the
    // others.
    ListConfig& conf = listConf();
    const Sort next = nextPresentSort(conf.sort, itemKind());
    // Some kinds may have no other sort to go to; then there is neither a sound nor a rebuild.
    if (next == conf.sort) return;
    playSE("tap");
    conf.sort = next;
    grid_->show(0, 0);
    SetList(false);
}

void FriendPresent::OnPossessed() {
    viewScene_ = GridMode::None;
    playSE("tap");
    if (tab_ == WarehouseKind::Avatar) possessedCheck_ = !possessedCheck_;
    grid_->show(0, 0);
    // The cells must be collected again, because the list changes between the player's clothes and
    // the target's.
    SetList(true);
}

void FriendPresent::OnListTap(int position) {
    // In the multi-present mode a tap changes a count and does not open the confirmation.
    if (viewScene_ == GridMode::SelectPresents) return OnListTapPresents(position);
    const GridCell& info = cells_.at(grelo::at(shown_, position));
    playSE("tap");
    confirm_->setItem(target_, info.itemId, tab_, info.num, info.rank);
    confirm_->open();
}

void FriendPresent::OnReturn() {
    returnToHost();
}

// Several presents at once

int givablePieces(const GridCell& cell) {
    // The piece being worn stays on.
    return cell.kind == ItemKind::Avatar && cell.equip ? cell.num - 1 : cell.num;
}

// In the target's own list the count stands as it is. Otherwise a worn piece is taken off: 3 held
// with one worn leave 2.
int FriendPresent::givableNum(const GridCell& cell) const {
    return possessedCheck_ ? cell.num : givablePieces(cell);
}

// Gives 0 outside the multi-present mode, whatever picked_ still holds.
int FriendPresent::checkPresentsItemNum() const {
    int total = 0;
    for (const int each : picked_) total += each;
    return viewScene_ == GridMode::SelectPresents ? total : 0;
}

// How many pieces one round may contain. Ticket kinds allow one per ticket; crops and support
// items as many as the AP pays for, plus a free one when the interval is over. With 25 AP at 10
// each that is 2, or 3 with the free one. The cost must be above zero, as it divides.
int FriendPresent::presentsLimit() const {
    if (isTicketKind(tab_)) return AppFunc::getUserData().m_user.presentTicketNum;
    if (tab_ != WarehouseKind::Crop && tab_ != WarehouseKind::Item) return 0;
    const float ap = static_cast<float>(AppFunc::getUserData().m_user.ap);
    // The free piece needs a value below 0; at 0 minutes it is not yet counted.
    const int free = presentIntervalTime_ < 0 ? 1 : 0;
    return static_cast<int>(std::floor(ap / static_cast<float>(AppDefine::tunables().PRESENT_FORCE_SEND_AP))) + free;
}

/// Which of the start, send and back buttons stand, after every build of the list.
void FriendPresent::setPresentsButton() {
    if (!multiplePresentsBtn_) return;
    // Everything is hidden first and each mode then shows its own, so the early return below
    // leaves none of them standing.
    multiplePresentsBtn_->hide();
    dependBtn_->hide();
    backBtn_->hide();
    explainPresents_->hide();
    const bool tickets = isTicketKind(tab_);
    const bool interval = tab_ == WarehouseKind::Crop || tab_ == WarehouseKind::Item;
    // Without tickets the side texts that go with the mode are not made, so neither is the mode offered.
    if (!ticketMode() || (!tickets && !interval) || possessedCheck_) return;
    if (viewScene_ == GridMode::None) {
        const bool any = !shown_.empty();
        // With tickets the mode is offered from two upwards, as a single present can be given by
        // tapping the item. An empty list offers nothing.
        const bool offered = tickets ? any && AppFunc::getUserData().m_user.presentTicketNum >= 2 : any;
        multiplePresentsBtn_->at(modeButtonsX, !tickets && presentIntervalTime_ < 1 ? 0.5f : sendY);
        multiplePresentsBtn_->show(offered);
        // In the tutorial the button is seen but cannot be used.
        multiplePresentsBtn_->setEnabled(!AppFunc::getUserData().m_user.getTutorialFlg());
        if (ticketConsumeExplainText_) ticketConsumeExplainText_->show(tickets);
    } else {
        if (ticketConsumeExplainText_) ticketConsumeExplainText_->hide();
        explainPresents_->show(tickets);
        explainPresents_->ChangeText(T::_("FriendPresent#633", checkPresentsItemNum()));
        backBtn_->show();
        dependBtn_->show();
        // The build has just zeroed the counts, so on entering the mode the send button starts
        // disabled.
        setDependBtnIsActive();
    }
    // SetList() has already run setSideTexts(). This comes after it and so has the last word on
    // the interval line and its frame.
    changeMultiplePresentStatusString();
}

void FriendPresent::setDependBtnIsActive() {
    dependBtn_->setEnabled(checkPresentsItemNum() >= 1);
    explainPresents_->ChangeText(T::_("FriendPresent#633", checkPresentsItemNum()));
}

/// The interval line of the crop and support item tabs, by the mode.
void FriendPresent::changeMultiplePresentStatusString() {
    // Chooses among four cases by the wait and the mode. Without a wait and outside the mode the
    // line stays empty and the small frame is shown; the other three bring a line and the wide
    // frame.
    if (!ticketMode() || !remainPresentLimitTime_) return;
    if (tab_ != WarehouseKind::Crop && tab_ != WarehouseKind::Item) return;
    const int ap = AppDefine::tunables().PRESENT_FORCE_SEND_AP;
    const bool select = viewScene_ == GridMode::SelectPresents;
    std::string line;
    if (presentIntervalTime_ < 1) {
        if (select) line = T::_("FriendPresent#1243", AppDefine::PRESENT_NAME());
    } else {
        line = select ? T::_("FriendPresent#1228", presentIntervalTime_, AppDefine::PRESENT_NAME(), ap)
                      : T::_("FriendPresent#1223", presentIntervalTime_, ap);
    }
    const bool wide = !line.empty();
    explainPresent_->show(!wide);
    explainPresentWide_->show(wide);
    remainPresentLimitTime_->ChangeText(line);
    remainPresentLimitTime_->show(wide);
}

// The pinned quest

void FriendPresent::checkQuestPriority() {
    // An id of 0 or more means that a quest is pinned. The two buttons share one place, so exactly
    // one is shown.
    const bool pinned = QuestPriority::savedId() >= 0;
    questPriorityBtn_->show(pinned);
    questPriorityInvalidBtn_->show(!pinned);
}

void FriendPresent::OnQuestPriority() {
    playSE("tap");
    // With nothing pinned the explanation opens without asking the server.
    if (QuestPriority::savedId() < 0) {
        questPriorityExplanation(0);
        return;
    }
    command("quest.list")
        .otherwise(T::_("FriendPresent#1866"), goTo("Title"))
        .send(bind(&FriendPresent::getRequestQuestList));
}

void FriendPresent::getRequestQuestList(const Json& reply) {
    std::vector<QuestInfo> questList;
    setQuestInfo(questList, reply["quests"]);
    // Read again after the reply, since the pin may have gone while waiting.
    const int id = questPriority().getId();
    if (id < 0) return questPriorityExplanation(-1);
    const QuestInfo* quest = getPriorityQuest(questList, id);
    if (!quest) return questPriorityExplanation(2);
    // The last digit of the status decides: 21 passes, while 12 gets the explanation and loses its
    // pin.
    if (quest->status % 10 != 1) return questPriorityExplanation(1);
    appManager().questDetail->openFor(*quest, QuestDetail::Opener::Pin, bind(&FriendPresent::afterQuestDetail));
}

// Fetches everything afresh and builds again, without show(0, 0), so the grid keeps its page. As
// in OnTab(), the coroutine takes the object as a parameter.
void FriendPresent::afterQuestDetail() {
    // The quest may have changed what the player holds.
    checkQuestPriority();
    viewScene_ = GridMode::None;
    fetched_.clear();
    loading_.stop();
    loading_ = start([](FriendPresent& self) -> Task {
        co_await self.fetchItems();
        self.SetList(true);
    }(*this));
}

void FriendPresent::questPriorityExplanation(int textNo) {
    std::string text;
    switch (textNo) {
    case 0: text = T::_("FriendPresent#882"); break;
    case 1: text = T::_("FriendPresent#889"); break;
    case 2: text = T::_("FriendPresent#898"); break;
    default: text = "error"; break;
    }
    // Any text but 0 means that the pin no longer leads to a quest that can be opened, so it is
    // removed and that is saved.
    if (textNo != 0) {
        questPriority().setId(QuestPriority::NOT_PRIORITY_ID);
        questPriority().saveData();
    }
    clipExplainText_->ChangeText(std::move(text));
    // Works as a switch: a tap while the bubble is shown closes it.
    priorityExplanation_ = !clipExplainObj_->isShown();
    clipExplainObj_->show(priorityExplanation_);
    // Remembered for onLateStep(), which would otherwise close the bubble in the frame that opened
    // it.
    toggledFrame_ = world().frameCount();
    // The pin may have been removed above, so the two buttons are set again.
    checkQuestPriority();
}

void FriendPresent::closeExplanation() {
    // Covers a call before the view exists as well as one with the bubble already closed.
    if (!clipExplainObj_ || !priorityExplanation_) return;
    clipExplainObj_->hide();
    priorityExplanation_ = false;
}

void FriendPresent::Tapped() {
    // Only notes the frame. The decision waits for the late step, when the tap of a button in the
    // same frame has been handled too, in whichever order the two came.
    tappedFrame_ = world().frameCount();
}

void FriendPresent::onLateStep() {
    // A tap anywhere closes the bubble, except the one that has just opened or closed it.
    if (tappedFrame_ == world().frameCount() && toggledFrame_ != tappedFrame_) closeExplanation();
}

void FriendPresent::OnPresents() {
    playSE("tap");
    viewScene_ = GridMode::SelectPresents;
    // Rebuilding zeroes the counts and exchanges the start button for send and back.
    SetList(false);
}

void FriendPresent::OnPresentsBack() {
    playSE("tap");
    leaveMultiMode();
}

// Does nothing outside the mode, so turning pages normally costs no rebuild. The mode is cleared
// before SetList(), so a call that came back through OnPage() would end at the check.
void FriendPresent::leaveMultiMode() {
    if (viewScene_ == GridMode::None) return;
    viewScene_ = GridMode::None;
    SetList(false);
}

void FriendPresent::OnPage() {
    // The choice covers one page only.
    leaveMultiMode();
}

void FriendPresent::OnListTapPresents(int position) {
    playSE("tap");
    const GridCell& info = cells_.at(grelo::at(shown_, position));
    const int held = givableNum(info);
    const int limit = presentsLimit();
    // A reference into picked_, so checkPresentsItemNum() below already sees the change.
    int& count = grelo::at(picked_, position);
    if (checkPresentsItemNum() < limit) {
        // Each tap adds one, and a tap on a full cell starts over: with 3 held the count goes 1,
        // 2, 3, 0.
        count = count + 1 > held ? 0 : count + 1;
    } else {
        // At the limit a cell that is full gives its pieces back; any other tap only explains.
        if (count >= held) count = 0;
        // Counted again, as the cell may just have given pieces back. With a limit of 3, tapping a
        // full cell of 2 brings the total to 1 and no warning; tapping a cell that is not full
        // leaves 3 and warns.
        if (checkPresentsItemNum() >= limit) {
            showWarning(isTicketKind(tab_) ? T::_("FriendPresent#916") : T::_("FriendPresent#924"));
        }
    }
    // Redraws the cells only. SetList() would throw away the counts being built up.
    grid_->refresh();
    setDependBtnIsActive();
}

// Turns the counts into parallel lists for the confirmation, leaving out cells at 0. Counts of 0,
// 2 and 1 give the second and third items with the numbers 2 and 1. Ranks are filled for crops
// alone, in the same order, and stay empty otherwise.
void FriendPresent::OnDepend() {
    std::vector<int> ids, nums;
    std::vector<CropRankEnum> ranks;
    for (std::size_t i = 0; i < picked_.size(); ++i) {
        if (picked_[i] < 1) continue;
        const GridCell& info = cells_.at(shown_[i]);
        ids.push_back(info.itemId);
        nums.push_back(picked_[i]);
        if (tab_ == WarehouseKind::Crop) ranks.push_back(info.rank);
    }
    if (ids.empty()) return;
    // The last argument tells the confirmation whether the interval is still running.
    confirm_->setItems(target_, std::move(ids), std::move(nums), tab_, std::move(ranks), presentIntervalTime_ > 0);
    confirm_->open();
}

void FriendPresent::returnToHost() {
    setActive(false);
    host_.back();
}

// The host decides what follows a refused present: the chooser stays open, or closes into the
// host's own handler, or, without one, goes back the usual way.
void FriendPresent::afterRefusal() {
    if (host_.staysAfterRefusal) return;
    if (!host_.refused) return returnToHost();
    setActive(false);
    host_.refused();
}

void FriendPresent::levelUpThenReturn() {
    playSE("present");
    // The way back is handed over as an action and not run here, so leaving is up to whoever shows
    // the level-up.
    const Action back = bindTo(*this, &FriendPresent::returnToHost);
    // The host's display comes first. The pop-up below exists only when the host has none, as
    // onStart() arranged.
    if (host_.levelUp) return host_.levelUp(back);
    levelUpPop_->show(back);
}

} // namespace grelo
