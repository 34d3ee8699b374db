#include "game/home/warehouse/my_home_warehouse.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/io/json.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/data/user_status.h"
#include "game/friends/bonus/friend_bonus_result_popup.h"
#include "game/home/home_screen.h"
#include "game/house/upgrade_window.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/destinations.h"
#include "game/ui/item_grid/cell_face.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/item_grid/grid_tools.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using IdxList::Sort;
using Scene = myHomeWarehouse::Scene;
using ViewScene = myHomeWarehouse::ViewScene;

constexpr const char* listLocalDataFileName = "WareListConf";
constexpr int presentsPerPage = 10;

// The panes, in design units from the screen's lower left corner.
// Above the menu's bar, and below the tabs and tools.
constexpr float paneTop = 500, paneBottom = 72, paneRight = 792;
constexpr float itemPaneWidth = 570, fullPaneWidth = 740;
/// The tools over the list, left to right, as fractions of the screen's width.
constexpr std::array<float, 4> toolSlots{0.165f, 0.29f, 0.39f, 0.49f};
constexpr float toolsY = 0.825f;
constexpr Rect categoryPane{52, paneBottom, 148, paneTop - paneBottom};

struct TopTab {
    WarehouseKind kind;
    const char* picture;
    bool lockedInTutorial;
};

// Left to right.
constexpr TopTab topTabs[] = {
    {WarehouseKind::Avatar, "tab_093", true},   {WarehouseKind::Object, "tab_091", true},
    {WarehouseKind::Interior, "tab_092", true}, {WarehouseKind::Crop, "tab_090", true},
    {WarehouseKind::Item, "tab_094", true},     {WarehouseKind::Gift, "tab_095", false},
    {WarehouseKind::Valuable, "tab_096", true},
};

/// The bit of the gift filter that lists a present of this kind; 0 for kinds that only "all" lists.
int giftFilterBit(ItemKind kind) {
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
        if (hiddenByFilter && !keyword) return T::_("myHomeWarehouse#HiddenByFilter");
        return T::_(keyword ? "myHomeWarehouse#3551" : "myHomeWarehouse#3546", word) + LIST_COMMON_EXPLANATORY_TEXT();
    case WarehouseKind::Item: return T::_("myHomeWarehouse#3579");
    case WarehouseKind::Interior:
        return T::_(keyword ? "myHomeWarehouse#3574" : "myHomeWarehouse#3569", word) +
               LIST_COMMON_EXPLANATORY_TEXT_INTERIOR_OBJECT();
    default: return {};
    }
}

/// The ids of "user.lock_item"'s "target" come as texts.
int lockTarget(const Json& target) {
    const std::string text = target.asText();
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) throw Fault("a lock target is not an id");
    return id;
}

void setEnabled(GUI3DTextureBase& button, bool enabled) {
    button.setEnabled(enabled);
}

} // namespace

myHomeWarehouse::myHomeWarehouse(HomeScreen& home)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 10, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      home_(home),
      tools_(listLocalDataFileName, std::nullopt) {}

void myHomeWarehouse::showTab(WarehouseKind tab) {
    AppGameData& game = AppFunc::getGameData();
    game.m_homeKind = HomeKind::Warehouse;
    game.m_warehouseKind = tab;
    home_.sceneNum = HomeScreen::SceneNum::WAREHOUSE;
    open();
    switch (this->tab()) {
    case WarehouseKind::Gift: setScene(Scene::SetPresent, WarehouseKind::ALL, 0); break;
    case WarehouseKind::Valuable: setScene(Scene::SetSavedItem, WarehouseKind::ALL, 0); break;
    default: setScene(Scene::SetItem, WarehouseKind::ALL, 0); break;
    }
}

void myHomeWarehouse::onStart() {
    Popup::onStart();
    addWarehouseWnd_ = node().spawn<AddWarehouseWnd>("AddWarehouseWnd");
    avatarFilter_ = node().spawn<FlagFilter>("myHomeWarehouseAvatarFilter", FlagFilter::avatarForm());
    giftFilter_ = node().spawn<FlagFilter>("myHomeWarehouseGiftFilter", FlagFilter::giftForm());
    avatarFilter_->onConfirmed = bind(&myHomeWarehouse::SetList, false);
    giftFilter_->onConfirmed = bind(&myHomeWarehouse::SetList, true);
}

void myHomeWarehouse::onDestroy() {
    tools_.save();
    Popup::onDestroy();
}

// State

Rect myHomeWarehouse::units(Rect rect) const {
    return {origin_.x + rect.x, origin_.y + rect.y, rect.width, rect.height};
}

Rect myHomeWarehouse::pane(float width) const {
    return units({paneRight - width, paneBottom, width, paneTop - paneBottom});
}

WarehouseKind myHomeWarehouse::tab() const {
    return AppFunc::getGameData().m_warehouseKind;
}

bool myHomeWarehouse::isItemTab() const {
    const WarehouseKind kind = tab();
    return kind != WarehouseKind::Gift && kind != WarehouseKind::Valuable;
}

ItemKind myHomeWarehouse::itemKind() const {
    return static_cast<ItemKind>(tab());
}

int myHomeWarehouse::pageNum() const {
    return grid_ ? grid_->pageNum() : pendingPage_;
}

int myHomeWarehouse::pageMax() const {
    return grid_ ? grid_->pageMax() : 0;
}

void myHomeWarehouse::setListSetting() {
    tools_.loadOnce();
    if (!isItemTab()) return;
    tools_.settle(tab(), static_cast<int>(defaultAvatarFilter(AppFunc::getUserData().m_user.sex)));
}

// Reloading

void myHomeWarehouse::setScene(Scene scene, WarehouseKind kind, int page) {
    pendingPage_ = page;
    loading_.stop();
    loading_ = start(reload(scene, kind));
}

Task myHomeWarehouse::reload(Scene scene, WarehouseKind kind) {
    // The first frame lets the opener finish building.
    co_await nextFrame();
    if (!isOpen()) co_return;
    viewScene_ = ViewScene::None;
    switch (scene) {
    case Scene::SetItem:
        co_await fetchItems(kind);
        co_await fetchPresents();
        co_await fetchSavedItems();
        break;
    case Scene::SetPresent: co_await fetchPresents(); break;
    case Scene::SetSavedItem: co_await fetchSavedItems(); break;
    case Scene::Update: break;
    }
    SetList(true);
}

Task myHomeWarehouse::fetchItems(WarehouseKind kind) {
    const Json reply = co_await command("user.get_item", {{"id", itemRequestBits(kind)}})
                           .otherwise(T::_("myHomeWarehouse#6539"), goTo("MainFarm"));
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
    if (reply["gacha_ticket_item"]) user.setGachaTicket(reply["gacha_ticket_item"]);
    if (reply["interior_item"]) user.setHaveInterior(reply["interior_item"]);
}

Task myHomeWarehouse::fetchPresents() {
    const Action leave = [] {
        AppFunc::getGameData().m_homeKind = HomeKind::None;
        goTo("MainFarm")();
    };
    Command present = command("present.list", {{"gift", tab() == WarehouseKind::Gift ? 1 : 0}});
    if (giftSortCheck_) present.with("sort", 1);
    const Json reply = co_await present.otherwise(T::_("myHomeWarehouse#6655", AppDefine::PRESENT_NAME()), leave);
    AppUserData& user = AppFunc::getUserData();
    if (reply["list"]) user.setGift(reply["list"]);
    m_moreFlag = reply["more"].asBool(false);
    user.m_user.presentNum = static_cast<int>(user.m_gift.size());
    presentFriendUsers_.clear();
    if (reply["friends"]) setFriendUsers(presentFriendUsers_, reply["friends"]);
    if (reply["ticekt_num"]) user.m_algt = reply["ticekt_num"].asInt(user.m_algt);
    if (reply["friend_bonus_result"]) {
        const FriendBonusAggregateResultInfo bonus = readFriendBonusResult(reply["friend_bonus_result"]);
        if (bonus.reward_qty > 0 && home_.windows.friendBonusAggregateResultPopup) {
            auto& popup = *home_.windows.friendBonusAggregateResultPopup;
            popup.setActive(true);
            popup.setInfo(bonus);
            popup.Rise();
        }
    }
}

Task myHomeWarehouse::fetchSavedItems() {
    const Action leave = [] {
        AppFunc::getGameData().m_homeKind = HomeKind::None;
        goTo("MainFarm")();
    };
    const Json reply = co_await command("saved_item.list").otherwise(T::_("myHomeWarehouse#6851"), leave);
    AppUserData& user = AppFunc::getUserData();
    if (reply["list"]) user.setSavedItem(reply["list"]);
    m_moreFlag = reply["more"].asBool(false);
    if (reply["ticekt_num"]) user.m_algt = reply["ticekt_num"].asInt(user.m_algt);
}

// The view

void myHomeWarehouse::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    AppUserData& user = AppFunc::getUserData();
    if (user.m_user.getTutorialFlg()) {
        game.m_homeKind = HomeKind::Warehouse;
        game.m_warehouseKind = WarehouseKind::Gift;
        game.m_profileKind = ProfileKind::None;
    }
    registerGridSorts(user.m_itemIdx, cells_);
    setListSetting();
    game.m_naviKind = NaviKind::Warehouse;
    viewScene_ = ViewScene::None;

    view.frame("background", "window_slice01", view.part({0.369f, 0.5f}, {0.728f, 0.97f})).blocking();
    origin_ = view.box().min();
    listWindow_ = view.frame("listWindow", "window_slice02_0", units({38, 60, 768, 452}));

    std::vector<Tab> tabs;
    int selected = 0;
    for (const TopTab& each : topTabs) {
        if (each.kind == tab()) selected = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tab{}", static_cast<int>(each.kind)), each.picture});
    }
    tabs_ = view.add<TabStrip>("tabItem", tabs, units({42, 560, 0, 0}).min(), bind(&myHomeWarehouse::OnTab));
    tabs_->select(selected);
    if (user.m_user.getTutorialFlg()) {
        for (std::size_t i = 0; i < std::size(topTabs); ++i) {
            if (topTabs[i].lockedInTutorial) tabs_->tab(static_cast<int>(i)).setTouchable(false);
        }
    }
    presentIcon_ = view.picture("presentIcon", "icon_014")
                       .atPoint(tabs_->tab(5).bounds().at({0, 1}), Anchor::UpperLeft)
                       .moved(-6, 10);

    tools_.categoryColumn =
        view.add<Scroller>("tabLeft", ScrollerStyle{.area = units(categoryPane), .background = "parts_047"});
    grid_ = view.add<ItemGrid>(
        "grid", ItemGridStyle{.area = pane(itemPaneWidth), .pagePlace = {0.635f, 0.825f}, .pageSpread = 0.06f});
    grid_->makeCell = bind(&myHomeWarehouse::fillCell);
    grid_->onTap = bind(&myHomeWarehouse::OnListTap);
    grid_->onHold = bind(&myHomeWarehouse::OnListHold);
    grid_->onPage = bind(&myHomeWarehouse::pageTurned);
    explainListText_ = view.text("explainListText", "", 46).atPoint(pane(itemPaneWidth).at({0.5f, 0.5f}));

    buildTools(view);
    buildRightColumn(view);
    tools_.keyboard = view.add<KeyboardInput>("keyboard");
    setTabLeft();
}

void myHomeWarehouse::buildTools(const View& view) {
    const float y = toolsY;
    tools_.build(view, toolSlots, y,
                 {.sort = bind(&myHomeWarehouse::OnSort),
                  .cropFilter = bind(&myHomeWarehouse::OnFilter),
                  .avatarFilter = bind(&myHomeWarehouse::OnAvatarFilter),
                  .pictureBook = bind(&myHomeWarehouse::OnPictureBook),
                  .keyword = bind(&myHomeWarehouse::OnKeyword)});
    tools_.sortBtn->sound("tap");
    // The gift box's own sort and filter stand where the item tabs have theirs.
    giftSortBtn_ = view.button("giftSortBtn", "button_454_0", bind(&myHomeWarehouse::OnGiftSort)).at(toolSlots[0], y);
    filGiftBtn_ = view.button("filGiftBtn", "button_441", bind(&myHomeWarehouse::OnGift)).at(toolSlots[1], y);
    giftSortBtn_->hide();
    filGiftBtn_->hide();
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        giftSortBtn_->setTouchable(false);
        filGiftBtn_->setTouchable(false);
    }
}

void myHomeWarehouse::buildRightColumn(const View& view) {
    const bool tutorial = AppFunc::getUserData().m_user.getTutorialFlg();
    auto& farmBtn = view.button("farmBtn", "button_096", [] { goToOwnFarm(FarmType::Single); })
                        .at(1, 1, Anchor::UpperRight)
                        .moved(-8, -8)
                        .sound("tap");
    auto& marriageBtn =
        view.button("marriageBtn", "button_295", [] { goToFriendList(); }).leftOf(farmBtn, 6).sound("tap");
    capacityBg_ = view.picture("capacityBg", "parts_180").at(0.865f, 0.835f).hidden();
    capacity_ =
        view.text("capacity", T::_("myHomeWarehouse#1750"), 40).on(*capacityBg_).fitted(0.9f * capacityBg_->width());
    capacity_->hide();

    const float left = 0.808f, right = 0.922f, middle = 0.865f;
    // Bottom up, clear of the menu button in the corner.
    const float shopsY = 0.27f, addY = 0.385f, actionY = 0.5f, saleY = 0.615f, noteY = 0.715f;
    noChargeShopBtn_ = view.button("noChargeShopBtn", "button_225", [] { goToShop(ShopKind::NoCharge); })
                           .at(left, shopsY)
                           .sound("tap");
    chargeShopBtn_ =
        view.button("chargeShopBtn", "button_168", [] { goToShop(ShopKind::Charge); }).at(right, shopsY).sound("tap");
    warehouseAddBtn_ = view.button("warehouseAddBtn", "button_cmd_018", bind(&myHomeWarehouse::OnWarehouseAddBtn))
                           .at(middle, addY)
                           .sound("tap");
    clothesBtn_ = view.button("clothesBtn", "button_257", bind(&myHomeWarehouse::OnClothes)).at(middle, actionY);
    saleBtn_ = view.button("saleBtn", "button_343", bind(&myHomeWarehouse::OnSale)).at(middle, saleY).sound("tap");
    backBtn_ = view.button("backBtn", "button_346", bind(&myHomeWarehouse::OnBack)).at(middle, addY).sound("back");
    dependBtn_ =
        view.button("dependBtn", "button_345", bind(&myHomeWarehouse::OnDepend)).at(middle, actionY).sound("tap");
    explainSaleBG_ = view.picture("explainSaleBG", "parts_157").at(middle, noteY);
    explainSale_ = view.text("explainSale", "", 40).on(*explainSaleBG_).fitted(0.86f * explainSaleBG_->width());

    bundleBtn_ =
        view.button("bundleBtn", "button_429", bind(&myHomeWarehouse::OnBundle)).at(left, actionY).sound("tap");
    chooseBtn_ =
        view.button("chooseBtn", "button_430", bind(&myHomeWarehouse::OnChoose)).at(right, actionY).sound("tap");
    longBundleBtn_ = view.button("longBundleBtn", "button_256", bind(&myHomeWarehouse::OnLongBundle))
                         .at(middle, actionY)
                         .sound("tap");
    chooseDecideBtn_ = view.button("chooseDecideBtn", "button_345", bind(&myHomeWarehouse::OnChooseDecide))
                           .at(middle, actionY)
                           .sound("tap");
    chooseBackBtn_ =
        view.button("chooseBackBtn", "button_346", bind(&myHomeWarehouse::OnChooseBack)).at(middle, addY).sound("back");
    explainPresent_ = view.picture("explainPresent", "parts_124_0").at(middle, noteY);
    explainChooseBG_ = view.picture("explainChooseBG", "parts_192").at(middle, noteY);
    explainChoose_ = view.text("explainChoose", "", 40).on(*explainChooseBG_).fitted(0.86f * explainChooseBG_->width());

    // The gacha lesson's last step points at the presents that it gave, or else the way back to the farm.
    tutoCursor_ = tutoCursorBackhome_ = {};
    const AppGameData& game = AppFunc::getGameData();
    if (game.m_tutorialKindId == TutorialQuestKind::Gacha && game.m_tutorialGacha == TutorialGacha::Finish) {
        const auto arrowAt = [&view](Vec2 point) {
            Node& arrow = view.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node());
            arrow.scale = Vec2(0.65f);
            arrow.moveTo(point);
            arrow.setActive(false);
            return Handle<Node>(arrow);
        };
        const Rect bundle = bundleBtn_->bounds();
        tutoCursor_ = arrowAt(bundle.at({0.5f, 0.5f}) + Vec2(0.375f * bundle.width, -0.625f * bundle.height));
        const Rect farm = farmBtn.bounds();
        tutoCursorBackhome_ = arrowAt(farm.at({0.5f, 0}) + Vec2(0, -0.25f * farm.height));
    }
    if (tutorial) {
        for (auto* button : {&chargeShopBtn_, &noChargeShopBtn_, &warehouseAddBtn_}) (*button)->setEnabled(false);
        marriageBtn.setEnabled(false);
    }
}

void myHomeWarehouse::onOpened() {}

void myHomeWarehouse::setTabLeft() {
    tools_.fillCategories(tab(), bind(&myHomeWarehouse::OnTabLeftTap));
}

// Filling the list

void myHomeWarehouse::SetList(bool isListRecreate) {
    if (!grid_) return;
    setToolButtons();
    setCapacityLine();
    presentIcon_->show(!AppFunc::getUserData().m_gift.empty());
    explainListText_->ChangeText("");
    if (tab() == WarehouseKind::Gift) {
        setPresentList();
    } else if (tab() == WarehouseKind::Valuable) {
        setSavedItemList();
    } else {
        setItemList(isListRecreate);
    }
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
    listWindow_->changeSprite(pictures().get(tools_.pictureBookCheck ? "window_slice03_0" : "window_slice02_0"));
}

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
    const bool shown = !line.empty() && viewScene_ != ViewScene::SelectSale;
    capacity_->ChangeText(shown ? line : "");
    capacity_->show(shown);
    capacityBg_->show(shown);
}

void myHomeWarehouse::setItemList(bool isListRecreate) {
    AppUserData& user = AppFunc::getUserData();
    const WarehouseKind kind = tab();
    const bool fullWidth = kind == WarehouseKind::Item;
    const float width = fullWidth ? fullPaneWidth : itemPaneWidth;
    grid_->reshape(pane(width), fullWidth ? 5 : 4, 3, false);
    explainListText_->atPoint(pane(width).centre());

    if (isListRecreate) {
        cells_.collect(user, user.m_itemIdx,
                       {.kind = itemKind(),
                        .pictureBook = tools_.pictureBookCheck && kind == WarehouseKind::Avatar,
                        .forSale = viewScene_ == ViewScene::SelectSale});
    }
    if (kind == WarehouseKind::Avatar) {
        tools_.conf().optFilter = avatarOptFilter(avatarFilter_->value, tools_.conf().optFilter);
        if ((avatarFilter_->value & 28) == 28) avatarFilter_->value = 29;
    }
    const int category = kind == WarehouseKind::Item ? -1 : tools_.category(tab());
    (void)user.m_itemIdx.setActiveList(
        {itemKind(), category, kind == WarehouseKind::Item ? 0 : tools_.conf().optFilter},
        kind == WarehouseKind::Item ? Sort::UpdateTimeDesc : tools_.conf().sort);
    // Locks change in place, so an order by them is made again each time.
    if (kind != WarehouseKind::Item && tools_.conf().sort == Sort::LockItem)
        user.m_itemIdx.changeSort(Sort::LockItem, true);
    shown_ = cells_.matching(user.m_itemIdx.activeViewIndexs(), tools_.keyword);
    saleCounts_.assign(shown_.size(), 0);

    grid_->show(shown_.size(), pendingPage_);
    pendingPage_ = grid_->pageNum();
    if (shown_.empty()) {
        bool hiddenByFilter = false;
        if (kind == WarehouseKind::Avatar && possessedItem_.size() > 7) {
            const auto& all = possessedItem_[7];
            int held = 0;
            for (std::size_t c = 0; c < all.size(); ++c) {
                if (category < 0 || static_cast<int>(c) == category) held += all[c];
            }
            hiddenByFilter = held > 0 && !tools_.pictureBookCheck;
        }
        explainListText_->ChangeText(emptyTextOf(kind, category, !tools_.keyword.empty(), hiddenByFilter));
    }
    if (kind == WarehouseKind::Avatar && tools_.pictureBookCheck) {
        int held = 0;
        for (const int index : shown_) {
            const auto& record = user.getHaveAvatar(cells_.at(index).itemId);
            if (record.num > 0) ++held;
        }
        capacity_->ChangeText(T::_("myHomeWarehouse#3158", held, shown_.size()));
        capacity_->show(true);
        capacityBg_->show(true);
    }
}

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
    auto& saleBG = card.picture("listSaleBG", "parts_158").at(0.5f, 0.5f);
    saleBG.fitted(card.size() * 0.9f);
    saleBG.inside().text("listSaleText", T::_("myHomeWarehouse#3473"), 40).outlined().at(0.5f, 0.5f);
    saleBG.hide();
}

// Presents and saved valuables

void myHomeWarehouse::setPresentList() {
    const AppUserData& user = AppFunc::getUserData();
    grid_->reshape(pane(fullPaneWidth), 1, presentsPerPage, true);
    explainListText_->atPoint(pane(fullPaneWidth).centre());
    itemGiftInfos_.clear();
    for (std::size_t i = 0; i < user.m_gift.size(); ++i) {
        if (giftFilter_->passes(giftFilterBit(user.m_gift[i].kind))) itemGiftInfos_.push_back(static_cast<int>(i));
    }
    // The look at the gift box, which the farm's present notice compares with.
    AppGameData& game = AppFunc::getGameData();
    game.m_popupData.presentTime = CommonFunc::changeDateTime(CommonFunc::getServerRequestTime());
    ConfigFileSetting::setPopupData();
    if (user.m_gift.empty()) AppFunc::getUserData().m_user.presentNum = 0;
    chooseGiftIdxs_.clear();
    // The page is kept within the filtered list, which is what the tab pages.
    grid_->show(itemGiftInfos_.size(), pendingPage_);
    pendingPage_ = grid_->pageNum();
    if (user.m_gift.empty()) {
        explainListText_->ChangeText(T::_("myHomeWarehouse#3821", AppDefine::PRESENT_NAME()));
    } else if (itemGiftInfos_.empty()) {
        explainListText_->ChangeText(T::_("myHomeWarehouse#HiddenPresentByFilter"));
    }
}

void myHomeWarehouse::setSavedItemList() {
    grid_->reshape(pane(fullPaneWidth), 1, presentsPerPage, true);
    explainListText_->atPoint(pane(fullPaneWidth).centre());
    grid_->show(AppFunc::getUserData().m_savedItem.size(), pendingPage_);
    pendingPage_ = grid_->pageNum();
    if (grid_->cells().empty()) explainListText_->ChangeText(T::_("myHomeWarehouse#4006"));
}

void myHomeWarehouse::rowTexts(const View& row, ItemKind kind, int itemId, int num, const std::string& message) {
    auto& picture = row.item("listItem", kind, itemId);
    picture.sized(0.9f * row.height(), 0.9f * row.height()).at(0.01f, 0.5f, Anchor::MiddleLeft);
    const float textX = (picture.bounds().xMax() - row.box().x) / row.width() + 0.02f;
    const std::string name = CommonFunc::getItemName(kind, itemId, true);
    row.text("listName", name, 38).bold().at(textX, 0.78f, Anchor::MiddleLeft).fitted(0.42f * row.width());
    row.text("listItemNum", CommonFunc::getItemNum(kind, num, itemId), 36)
        .at(textX, 0.5f, Anchor::MiddleLeft)
        .fitted(0.3f * row.width());
    row.text("listText", message, 32)
        .verbatim()
        .at(textX, 0.22f, Anchor::MiddleLeft)
        .fitted((1 - textX - 0.04f) * row.width());
}

void myHomeWarehouse::fillPresentRow(GUI3DTextureBase& row, int position) {
    const AppUserData& user = AppFunc::getUserData();
    const int index = grelo::at(itemGiftInfos_, position);
    const UserGift& gift = grelo::at(user.m_gift, index);
    const View card = row.inside();
    rowTexts(card, gift.kind, gift.itemId, gift.num, gift.explain);
    const DateParts limit = CommonFunc::splitDateTime(gift.limitDttm);
    card.text("listTime", T::_("myHomeWarehouse#3774", limit.year, limit.month, limit.day, limit.hour, limit.minute),
              30)
        .at(0.9f, 0.5f, Anchor::MiddleRight);
    const bool chosen = std::ranges::find(chooseGiftIdxs_, gift.idx) != chooseGiftIdxs_.end();
    card.picture("listCheckBox", chosen ? "parts_156_1" : "parts_156_0")
        .at(0.985f, 0.5f, Anchor::MiddleRight)
        .shown(viewScene_ == ViewScene::SelectReceive);
}

void myHomeWarehouse::fillSavedRow(GUI3DTextureBase& row, int position) {
    const UserSavedItem& saved = grelo::at(AppFunc::getUserData().m_savedItem, position);
    rowTexts(row.inside(), saved.kind, saved.itemId, saved.num, saved.text);
}

// The right column

void myHomeWarehouse::setRightButtonAndText() {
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
        setEnabled(*chooseDecideBtn_, !chooseGiftIdxs_.empty());
        explainChooseBG_->show();
        explainChoose_->show();
        explainChoose_->ChangeText(T::_("myHomeWarehouse#2150", chooseGiftIdxs_.size()));
        return;
    case ViewScene::SelectSale: {
        backBtn_->show();
        dependBtn_->show();
        int pieces = 0;
        for (const int count : saleCounts_) pieces += count;
        setEnabled(*dependBtn_, pieces >= 1);
        explainSaleBG_->show();
        explainSale_->show();
        explainSale_->ChangeText(T::_("myHomeWarehouse#2116", pieces));
        return;
    }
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
        saleBtn_->show(!tools_.pictureBookCheck);
        break;
    case WarehouseKind::Gift:
        bundleBtn_->show(grid_->pageMax() > 0);
        chooseBtn_->show(grid_->pageMax() > 0);
        explainPresent_->changeSprite(pictures().get("parts_124_0"));
        explainPresent_->show();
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
    if (saleBtn_->isShown()) {
        saleBtn_->changeFaces(shown_.empty() ? "button_344_0" : "button_343");
        saleBtn_->setTouchable(!shown_.empty());
    }
}

// Handlers

void myHomeWarehouse::OnTab(int index) {
    const WarehouseKind kind = grelo::at(topTabs, index).kind;
    if (kind == tab()) return;
    playSE("tap");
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
    switch (tab()) {
    case WarehouseKind::Gift: setScene(Scene::SetPresent, WarehouseKind::ALL, 0); break;
    case WarehouseKind::Valuable: setScene(Scene::SetSavedItem, WarehouseKind::ALL, 0); break;
    default: setScene(Scene::SetItem, tab(), 0); break;
    }
}

void myHomeWarehouse::OnTabLeftTap(int row) {
    if (!tools_.pickCategory(tab(), row)) return;
    cursorId_ = -1;
    pendingPage_ = 0;
    tools_.clearKeyword(true);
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
    pendingPage_ = 0;
}

void myHomeWarehouse::OnGift() {
    if (tutoCursor_) tutoCursor_->setActive(false);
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
    SetList(true);
}

void myHomeWarehouse::pageTurned() {
    pendingPage_ = grid_->pageNum();
    if (viewScene_ == ViewScene::SelectSale) {
        saleCounts_.assign(shown_.size(), 0);
        setRightButtonAndText();
    }
}

void myHomeWarehouse::OnListTap(int position) {
    playSE("tap");
    const WarehouseKind kind = tab();
    cursorId_ = position;
    cursorTab_ = kind;
    if (kind == WarehouseKind::Gift) {
        const UserGift& gift = grelo::at(AppFunc::getUserData().m_gift, grelo::at(itemGiftInfos_, position));
        if (viewScene_ == ViewScene::SelectReceive) {
            const auto found = std::ranges::find(chooseGiftIdxs_, gift.idx);
            const bool chosen = found == chooseGiftIdxs_.end();
            if (chosen) {
                chooseGiftIdxs_.push_back(gift.idx);
            } else {
                chooseGiftIdxs_.erase(found);
            }
            if (auto* row = grid_->cell(position)) {
                if (Node* box = row->node().FindDeep("listCheckBox")) {
                    box->get<GUI3DTextureBase>()->changeFaces(chosen ? "parts_156_1" : "parts_156_0");
                }
            }
            setRightButtonAndText();
            return;
        }
        return host.openPresent(grelo::at(itemGiftInfos_, position), gift.sendUId);
    }
    if (kind == WarehouseKind::Valuable) {
        return host.openSavedItem(position);
    }
    const GridCell& cell = cells_.at(grelo::at(shown_, position));
    if (viewScene_ == ViewScene::SelectSale) {
        if (cell.isLock) return showWarning(T::_("myHomeWarehouse#5553"));
        int& count = grelo::at(saleCounts_, position);
        count = count + 1 > cell.num ? 0 : count + 1;
        refreshSaleMarks();
        setRightButtonAndText();
        return;
    }
    for (const auto& each : grid_->cells()) {
        if (Node* cursor = each->node().FindDeep("listCursor")) cursor->setActive(each->id == position);
    }
    if (tools_.pictureBookCheck && kind == WarehouseKind::Avatar) {
        const auto& dictionary = appManager().ItemDictionaryData;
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
    const GridCell cell = cells_.at(grelo::at(shown_, position));
    auto& dictionary = appManager().ItemDictionaryData;
    // The whole page at once, since the player is likely to look at its neighbours too.
    std::vector<int> ids;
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
    host.openItem(WarehouseHost::ItemTap{cell, WarehouseKind::Avatar, route ? route->obtainableId : -1,
                                         route ? route->gacha_id : -1, true});
}

void myHomeWarehouse::refreshSaleMarks() {
    for (const auto& each : grid_->cells()) {
        const int count = grelo::at(saleCounts_, each->id);
        Node* plate = each->node().FindDeep("listSaleBG");
        Node* text = each->node().FindDeep("listSaleText");
        if (!plate || !text) continue;
        plate->setActive(count > 0);
        text->get<GUI3DTextBase>()->ChangeText(count > 0 ? T::_("myHomeWarehouse#5619", count) : "");
    }
}

void myHomeWarehouse::OnListHold(int position) {
    const WarehouseKind kind = tab();
    const bool lockable = kind == WarehouseKind::Object || kind == WarehouseKind::Interior ||
                          (kind == WarehouseKind::Avatar && !tools_.pictureBookCheck);
    if (!lockable || viewScene_ == ViewScene::SelectSale) return;
    playSE("tap");
    // One at a time, and none while the list is being reloaded under the finger.
    if (loading_.running() || asking_.running()) return;
    asking_ = start(lock(position));
}

Task myHomeWarehouse::lock(int position) {
    const int index = grelo::at(shown_, position);
    const int itemId = cells_.at(index).itemId;
    const Action leave = [] {
        AppFunc::getGameData().m_homeKind = HomeKind::None;
        goTo("MainFarm")();
    };
    const Json reply = co_await command("user.lock_item", {{"kind", static_cast<int>(tab())}, {"ids[]", itemId}})
                           .otherwise(T::_("myHomeWarehouse#6782"), leave);
    if (!reply["target"]) co_return;
    AppUserData& user = AppFunc::getUserData();
    for (const Json& target : reply["target"]) {
        if (lockTarget(target) != itemId) continue;
        GridCell& cell = cells_.at(index);
        cell.isLock = !cell.isLock;
        const int flag = cell.isLock ? 1 : 0;
        std::string name;
        switch (tab()) {
        case WarehouseKind::Object:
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
        if (auto* shownCell = grid_->cell(position)) {
            if (Node* mark = shownCell->node().FindDeep("listLock")) mark->setActive(cell.isLock);
        }
        showMessage(T::_(cell.isLock ? "myHomeWarehouse#6745" : "myHomeWarehouse#6749", name));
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

void myHomeWarehouse::OnDepend() {
    WarehouseHost::Sale sale{.tab = tab()};
    for (std::size_t p = 0; p < saleCounts_.size(); ++p) {
        const int count = saleCounts_[p];
        if (count <= 0) continue;
        const GridCell& cell = cells_.at(shown_[p]);
        ItemKind priced = itemKind();
        if (tab() == WarehouseKind::Crop) {
            priced = cropItemKind(cell.rank);
            sale.ranks.push_back(static_cast<int>(cell.rank));
        }
        sale.ids.push_back(cell.itemId);
        sale.nums.push_back(count);
        sale.pieces += count;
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
    if (tutoCursor_) tutoCursor_->setActive(false);
    host.receivePage(grid_->pageNum());
}

void myHomeWarehouse::OnLongBundle() {
    host.receiveSavedPage(grid_->pageNum());
}

void myHomeWarehouse::OnWarehouseAddBtn() {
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
    showMessage(T::_("myHomeWarehouse#6894"));
    reloadShownTab();
}

void myHomeWarehouse::OnClothes() {
    playSE("tap");
    setActive(false);
    home_.showClothes();
}

} // namespace grelo
