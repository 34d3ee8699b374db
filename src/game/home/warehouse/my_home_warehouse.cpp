/*
 * Opens the warehouse, fetches its lists and builds its widgets. `setScene` starts a reload task
 * that sends the requests in turn, writes the replies to the shared user data and ends in
 * `SetList`, which lays the tab out from that data. The shown tab is not a field here: it lives in
 * `AppGameData::m_warehouseKind`, so whoever writes it changes what `tab()` answers everywhere.
 * `InitView` records the screen's box first, because the panes are measured from it, and then
 * builds the top tabs, the grid, the tools and the right column.
 */
#include "game/home/warehouse/my_home_warehouse.h"

#include <array>

#include "engine/io/json.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/user_status.h"
#include "game/friends/bonus/friend_bonus_result_popup.h"
#include "game/home/home_screen.h"
#include "game/home/warehouse/warehouse_layout.h"
#include "game/house/upgrade_window.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/item_grid/flag_filter.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/tab_strip.h"

namespace grelo {
namespace {

using namespace warehouse_layout;
using Scene = myHomeWarehouse::Scene;
using ViewScene = myHomeWarehouse::ViewScene;

constexpr const char* listLocalDataFileName = "WareListConf";
/// The tools over the list, left to right, as fractions of the screen's width: from the first, each a step of 0.15 of
/// the full pane's width.
constexpr float toolStep = 0.15f * fullPaneWidth;
// With a pane width of 0.65675 the step is about 0.0985, so the slots fall at about 0.08, 0.1785,
// 0.277 and 0.3755.
constexpr std::array<float, 4> toolSlots{0.08f, 0.08f + toolStep, 0.08f + 2 * toolStep, 0.08f + 3 * toolStep};
constexpr float toolsY = 0.828f;

} // namespace

myHomeWarehouse::myHomeWarehouse(HomeScreen& home)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 10, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      home_(home),
      tools_(listLocalDataFileName, std::nullopt),
      paneWidth_(fullPaneWidth) {}

// The shared kinds are written before `open`, because the build reads the tab from them to select
// the top tab and settle the list's settings.
void myHomeWarehouse::showTab(WarehouseKind tab) {
    AppGameData& game = AppFunc::getGameData();
    game.m_homeKind = HomeKind::Warehouse;
    game.m_warehouseKind = tab;
    home_.sceneNum = HomeScreen::SceneNum::WAREHOUSE;
    open();
    // The stored tab is read again instead of the parameter, since `InitView` puts the gift box in
    // its place during the tutorial, and the request must match the tab really shown.
    switch (this->tab()) {
    case WarehouseKind::Gift: setScene(Scene::SetPresent, WarehouseKind::ALL, 0); break;
    case WarehouseKind::Valuable: setScene(Scene::SetSavedItem, WarehouseKind::ALL, 0); break;
    default: setScene(Scene::SetItem, WarehouseKind::ALL, 0); break;
    }
}

void myHomeWarehouse::onStart() {
    Popup::onStart();
    addWarehouseWnd_ = node().spawn<AddWarehouseWnd>("AddWarehouseWnd", true);
    FlagFilterForm avatarForm = FlagFilter::avatarForm();
    FlagFilterForm giftForm = FlagFilter::giftForm();
    avatarForm.lessonArrow = giftForm.lessonArrow = true;
    avatarFilter_ = node().spawn<FlagFilter>("myHomeWarehouseAvatarFilter", std::move(avatarForm));
    giftFilter_ = node().spawn<FlagFilter>("myHomeWarehouseGiftFilter", std::move(giftForm));
    // Confirming the avatar filter only filters the present cells again, while the gift filter has
    // the list made anew from the stored gifts.
    avatarFilter_->onConfirmed = bind(&myHomeWarehouse::SetList, false);
    giftFilter_->onConfirmed = bind(&myHomeWarehouse::SetList, true);
    // The gift box's lesson arrow, which the filter hid, comes back when nothing was changed.
    giftFilter_->onCancelled = bind([this] {
        // The arrow exists only in the gacha lesson's last step, hence the check. The exchange
        // reads the flag and clears it in one go, so one hiding is undone once.
        if (tutoCursor_) tutoCursor_->setActive(std::exchange(lessonArrowHidden_, false));
    });
}

void myHomeWarehouse::onDestroy() {
    tools_.save();
    Popup::onDestroy();
}

// State

Rect myHomeWarehouse::screenPart(float left, float width) const {
    // Both panes share this vertical span: 0.4359 - 0.68425 / 2 gives a bottom of about 0.0938 and
    // so a top of about 0.778 of the screen's height. The box's own origin is added because it
    // need not be zero.
    const float bottom = paneMiddle - paneHeight / 2;
    return {screen_.x + left * screen_.width, screen_.y + bottom * screen_.height, width * screen_.width,
            paneHeight * screen_.height};
}

// The right edge stays at 0.6995 and the width moves the left one: 0.52465 starts the grid at
// 0.17485, beside the category column, and 0.65675 starts it at 0.04275, across the whole list.
Rect myHomeWarehouse::pane(float width) const {
    return screenPart(paneRight - width, width);
}

WarehouseKind myHomeWarehouse::tab() const {
    return AppFunc::getGameData().m_warehouseKind;
}

bool myHomeWarehouse::isItemTab() const {
    const WarehouseKind kind = tab();
    return kind != WarehouseKind::Gift && kind != WarehouseKind::Valuable;
}

// The cast holds only while both enums give the same number to the same kind, so a new tab needs
// matching values. A sale of crops does not rely on it: there the rank picks the kind.
ItemKind myHomeWarehouse::itemKind() const {
    return static_cast<ItemKind>(tab());
}

// Until the grid is built, the answer is the page that the last `setScene` asked for.
int myHomeWarehouse::pageNum() const {
    return grid_ ? grid_->pageNum() : pendingPage_;
}

int myHomeWarehouse::pageMax() const {
    return grid_ ? grid_->pageMax() : 0;
}

// The saved settings are loaded whatever the tab, but only an item tab has settings to settle. The
// player's sex picks the default avatar filter.
void myHomeWarehouse::setListSetting() {
    tools_.loadOnce();
    if (!isItemTab()) return;
    tools_.settle(tab(), static_cast<int>(defaultAvatarFilter(AppFunc::getUserData().m_user.sex)));
}

// Reloading

void myHomeWarehouse::setScene(Scene scene, WarehouseKind kind, int page) {
    // The page is kept first, for the layout at the end of the task. A reload still under way is
    // stopped, so that an older request can't lay the list out after a newer one.
    pendingPage_ = page;
    loading_.stop();
    loading_ = start(reload(scene, kind));
}

Task myHomeWarehouse::reload(Scene scene, WarehouseKind kind) {
    // The first frame lets the opener finish building.
    co_await nextFrame();
    // A screen closed during that frame ends the reload here, before any request is sent.
    if (!isOpen()) co_return;
    // Every reload leaves the selection of pieces to sell or gifts to receive, whose positions
    // refer to the list about to be replaced.
    viewScene_ = ViewScene::None;
    switch (scene) {
    case Scene::SetItem:
        // The requests run one after another, so `SetList` starts with all three lists in place.
        // `kind` narrows only this first one.
        co_await fetchItems(kind);
        co_await fetchPresents();
        co_await fetchSavedItems();
        break;
    case Scene::SetPresent: co_await fetchPresents(); break;
    case Scene::SetSavedItem: co_await fetchSavedItems(); break;
    // Nothing is fetched: the tab is laid out again from the data already stored.
    case Scene::Update: break;
    }
    SetList(true);
}

Task myHomeWarehouse::fetchItems(WarehouseKind kind) {
    const Json reply = co_await command("user.get_item", {{"id", itemRequestBits(kind)}})
                           .otherwise(T::_("myHomeWarehouse#6539"), goTo("MainFarm"));
    AppUserData& user = AppFunc::getUserData();
    // Each part of the reply is optional, and a missing one leaves the stored list as it was. That
    // lets a request for a single kind refresh just that kind.
    if (reply["user"]) setUserWarehouse(user.m_user, reply["user"]);
    if (reply["crop"]) user.setHaveCrop(reply["crop"]);
    if (reply["object"]) user.setHaveObject(reply["object"]);
    if (reply["avatar_item"]) user.setHaveAvatar(reply["avatar_item"]);
    if (reply["avatar_possessed_item_nums"]) {
        // The old counts are dropped only once new ones have come, or the rows would pile up over
        // several reloads.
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
    // The home kind is reset before leaving, so that it no longer names the warehouse once the
    // farm is shown.
    const Action leave = [] {
        AppFunc::getGameData().m_homeKind = HomeKind::None;
        goTo("MainFarm")();
    };
    // An item tab's reload comes through here too, and then sends 0: only the gift tab itself asks
    // with 1.
    Command present = command("present.list", {{"gift", tab() == WarehouseKind::Gift ? 1 : 0}});
    if (giftSortCheck_) present.with("sort", 1);
    const Json reply = co_await present.otherwise(T::_("myHomeWarehouse#6655", AppDefine::PRESENT_NAME()), leave);
    AppUserData& user = AppFunc::getUserData();
    if (reply["list"]) user.setGift(reply["list"]);
    // `fetchSavedItems` writes the same flag, so it speaks of whichever list was fetched last. A
    // reply without it counts as no more.
    m_moreFlag = reply["more"].asBool(false);
    // The number is taken from the stored gifts, so it agrees with the list even when the reply
    // brought none.
    user.m_user.presentNum = static_cast<int>(user.m_gift.size());
    // Unlike the gifts, the senders are emptied even when the reply has none, so none from an
    // earlier reply remain.
    presentFriendUsers_.clear();
    if (reply["friends"]) setFriendUsers(presentFriendUsers_, reply["friends"]);
    if (reply["ticekt_num"]) user.m_algt = reply["ticekt_num"].asInt(user.m_algt);
    if (reply["friend_bonus_result"]) {
        const FriendBonusAggregateResultInfo bonus = readFriendBonusResult(reply["friend_bonus_result"]);
        // A result without a reward passes silently, and so does one that comes when the home has
        // no such pop-up.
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
    // The tutorial takes place in the gift box. This must come before the first use of `tab()`
    // below, or the settings and the selected top tab would follow the former one.
    if (user.m_user.getTutorialFlg()) {
        game.m_homeKind = HomeKind::Warehouse;
        game.m_warehouseKind = WarehouseKind::Gift;
        game.m_profileKind = ProfileKind::None;
    }
    registerGridSorts(user.m_itemIdx, cells_);
    setListSetting();
    game.m_naviKind = NaviKind::Warehouse;
    viewScene_ = ViewScene::None;

    view.frame("background", "window_slice01").blocking();
    // `screenPart` and `pane` multiply by this box, so it must be set before either is called.
    screen_ = view.box();
    listWindow_ = view.frame("listWindow", "window_slice02_0", Rect{screen_.x + 33, screen_.y + 44, 776, 478});

    std::vector<Tab> tabs;
    int selected = 0;
    for (const TopTab& each : topTabs) {
        // The size before the push is the index this tab is about to get. A kind that no top tab
        // has leaves the first selected.
        if (each.kind == tab()) selected = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tab{}", static_cast<int>(each.kind)), each.picture});
    }
    // A seventh of the pane each, however wide the pane was when the screen was last laid out.
    tabs_ = view.add<TabStrip>("tabItem", tabs, view.at(0.0316f, 0.8875f), bind(&myHomeWarehouse::OnTab),
                               TabFlow::Right, paneWidth_ * screen_.width / static_cast<float>(std::size(topTabs)));
    tabs_->select(selected);
    if (user.m_user.getTutorialFlg()) {
        // The strip was filled in the order of `topTabs`, so one index serves both. Only the gift
        // box stays open to touch.
        for (std::size_t i = 0; i < std::size(topTabs); ++i) {
            if (topTabs[i].lockedInTutorial) tabs_->tab(static_cast<int>(i)).setTouchable(false);
        }
    }
    // Tab 5 is the gift box, counting Avatar as 0, and the icon hangs from its upper left corner.
    // Reordering `topTabs` means changing this number too.
    presentIcon_ = view.picture("presentIcon", "icon_014")
                       .scaled(0.75f)
                       .atPoint(tabs_->tab(5).bounds().at({0, 1}), Anchor::UpperLeft);

    tools_.categoryColumn = view.add<Scroller>(
        "tabLeft", ScrollerStyle{.area = screenPart(categoryLeft, categoryWidth), .background = "parts_047"});
    grid_ = view.add<ItemGrid>(
        "grid", ItemGridStyle{.area = pane(itemPaneWidth), .pagePlace = {0.5705f, 0.825f}, .pageSpreadOfArea = 0.15f});
    grid_->makeCell = bind(&myHomeWarehouse::fillCell);
    grid_->onTap = bind(&myHomeWarehouse::OnListTap);
    grid_->onHold = bind(&myHomeWarehouse::OnListHold);
    grid_->onPage = bind(&myHomeWarehouse::pageTurned);
    explainListText_ = view.text("explainListText", "", 52).atPoint(pane(itemPaneWidth).at({0.5f, 0.5f}));

    buildTools(view);
    buildRightColumn(view);
    tools_.keyboard = view.add<KeyboardInput>("keyboard");
    // This comes last because it fills the category column, which has to exist by then.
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
    // Both start hidden because they share the first two slots with the item tabs' tools.
    giftSortBtn_->hide();
    filGiftBtn_->hide();
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        giftSortBtn_->setTouchable(false);
        filGiftBtn_->setTouchable(false);
    }
}

// Most buttons are placed from the size or position of an earlier one, so the order of creation
// matters: the charge shop's button sets the scale, the clothes button carries the sale button,
// and the explanation panels need the bundle and sale buttons.
void myHomeWarehouse::buildRightColumn(const View& view) {
    const bool tutorial = AppFunc::getUserData().m_user.getTutorialFlg();
    auto& farmBtn = view.button("farmBtn", "button_096", [] { goToOwnFarm(FarmType::Single); })
                        .at(1, 1, Anchor::UpperRight)
                        .sound("tap");
    auto& marriageBtn = view.button("marriageBtn", "button_295", [] { goToFriendList(); }).leftOf(farmBtn).sound("tap");
    capacityBg_ = view.picture("capacityBg", "parts_180").at(0.8536f, 0.81f).scaled(1.3f, 1.1f).hidden();
    capacity_ =
        view.text("capacity", T::_("myHomeWarehouse#1750"), 58).on(*capacityBg_).fitted(0.9f * capacityBg_->width());
    capacity_->hide();

    // The stack stands on the department store's button near the lower right corner, cw by ch. Every button of it
    // but the supermarket's is raised by half that height; the explanations are not.
    chargeShopBtn_ =
        view.button("chargeShopBtn", "button_168", [] { goToShop(ShopKind::Charge); }).sound("tap").scaled(0.9f);
    // For a button of 200 by 100, `anchor` lies 100 left of and 100 above the point at the right
    // edge, and `raised` another 50 higher. The other shop's button then stands 200 further left
    // at the same height.
    const float cw = chargeShopBtn_->width(), ch = chargeShopBtn_->height();
    const Vec2 anchor = view.at(1, 0.2f) + Vec2(-cw / 2, ch);
    const Vec2 raised = anchor + Vec2(0, ch / 2);
    chargeShopBtn_->atPoint(raised);
    noChargeShopBtn_ = view.button("noChargeShopBtn", "button_225", [] { goToShop(ShopKind::NoCharge); })
                           .sound("tap")
                           .scaled(0.9f)
                           .atPoint(anchor + Vec2(-cw, ch / 2));
    // Sets a button's lower edge on the top of the shop buttons: with `ch` at 100 and a button 80
    // high, its centre goes 50 + 40 = 90 above `raised`.
    const auto overAnchor = [&](GUI3DTextureBase& button, float x) -> GUI3DTextureBase& {
        return button.atPoint(raised + Vec2(x, ch / 2 + button.height() / 2));
    };
    // `below` is the drop from the shop buttons' lower edge to the centre. Half the button's
    // height makes the edges meet; the extension button's height / 1.5 leaves a gap, 15 for a
    // height of 90.
    const auto underAnchor = [&](GUI3DTextureBase& button, float x, float below) -> GUI3DTextureBase& {
        return button.atPoint(raised + Vec2(x, -ch / 2 - below));
    };
    // This button, `chooseDecideBtn_`, `clothesBtn_` and `dependBtn_` are centred on the same
    // column over the shops, so they would cover one another if shown together.
    longBundleBtn_ =
        overAnchor(view.button("longBundleBtn", "button_256", bind(&myHomeWarehouse::OnLongBundle)), -cw / 2)
            .sound("tap");
    bundleBtn_ = overAnchor(view.button("bundleBtn", "button_429", bind(&myHomeWarehouse::OnBundle)), -cw).sound("tap");
    chooseBtn_ = overAnchor(view.button("chooseBtn", "button_430", bind(&myHomeWarehouse::OnChoose)), 0).sound("tap");
    auto& chooseBack = view.button("chooseBackBtn", "button_346", bind(&myHomeWarehouse::OnChooseBack)).sound("back");
    chooseBackBtn_ = underAnchor(chooseBack, -cw / 2, chooseBack.height() / 2);
    chooseDecideBtn_ =
        overAnchor(view.button("chooseDecideBtn", "button_345", bind(&myHomeWarehouse::OnChooseDecide)), -cw / 2)
            .sound("tap");
    auto& add =
        view.button("warehouseAddBtn", "button_cmd_018", bind(&myHomeWarehouse::OnWarehouseAddBtn)).sound("tap");
    warehouseAddBtn_ = underAnchor(add, cw / 2.25f - add.width() / 2, add.height() / 1.5f);
    clothesBtn_ = overAnchor(view.button("clothesBtn", "button_257", bind(&myHomeWarehouse::OnClothes)), -cw / 2);
    saleBtn_ = view.button("saleBtn", "button_343", bind(&myHomeWarehouse::OnSale)).above(*clothesBtn_).sound("tap");
    backBtn_ = view.button("backBtn", "button_346", bind(&myHomeWarehouse::OnBack))
                   .atPoint({saleBtn_->bounds().centre().x, add.bounds().centre().y})
                   .sound("back");
    dependBtn_ = view.button("dependBtn", "button_345", bind(&myHomeWarehouse::OnDepend)).on(*clothesBtn_).sound("tap");

    // The panel's lower edge meets the top of the bundle button: with `ch` at 100 and that button
    // 80 high, both lie 180 above `anchor`.
    const auto explanationPanel = [&](std::string name, std::string_view picture) -> GUI3DTextureBase& {
        auto& panel = view.picture(std::move(name), picture).scaled(0.85f);
        return panel.atPoint(anchor + Vec2(-cw / 2, ch + bundleBtn_->height() + panel.height() / 2));
    };
    const auto explanation = [&](std::string name, const Widget& panel) -> GUI3DTextBase& {
        return view.text(std::move(name), "", 52)
            .on(panel, 0.5f, 0.35f)
            .fitted(0.86f * panel.width(), 0.4f * panel.height());
    };
    explainSaleBG_ = view.picture("explainSaleBG", "parts_157").above(*saleBtn_);
    explainSale_ = explanation("explainSale", *explainSaleBG_);
    explainPresent_ = explanationPanel("explainPresent", "parts_124_0");
    explainChooseBG_ = explanationPanel("explainChooseBG", "parts_192");
    explainChoose_ = explanation("explainChoose", *explainChooseBG_);

    // The gacha lesson's last step points at the presents that it gave, or else the way back to the farm.
    tutoCursor_ = tutoCursorBackhome_ = {};
    const AppGameData& game = AppFunc::getGameData();
    if (game.m_tutorialKindId == TutorialQuestKind::Gacha && game.m_tutorialGacha == TutorialGacha::Finish) {
        const auto arrowAt = [&view](std::string name, Vec2 point) {
            Node& arrow = view.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node());
            arrow.name = std::move(name);
            arrow.scale = Vec2(0.65f);
            arrow.moveTo(point);
            arrow.setActive(false);
            return Handle<Node>(arrow);
        };
        const Rect bundle = bundleBtn_->bounds();
        // For a button of 200 by 80 the arrow goes 75 right of the centre and 50 below it, which
        // is 10 under the lower edge.
        tutoCursor_ =
            arrowAt("tutoCursor", bundle.at({0.5f, 0.5f}) + Vec2(0.375f * bundle.width, -0.625f * bundle.height));
        const Vec2 farm = farmBtn.size();
        tutoCursorBackhome_ = arrowAt("tutoCursorBackhome", view.at(1, 1) + Vec2(-0.125f * farm.x, -1.25f * farm.y));
        // Our arrow comes from the lower right, which is off the screen here: it comes from the lower left instead.
        tutoCursorBackhome_->scale.x = -tutoCursorBackhome_->scale.x;
    }
    if (tutorial) {
        // The farm button is left enabled, as the lesson's way back.
        for (auto* button : {&chargeShopBtn_, &noChargeShopBtn_, &warehouseAddBtn_}) (*button)->setEnabled(false);
        marriageBtn.setEnabled(false);
    }
}

void myHomeWarehouse::onOpened() {}

void myHomeWarehouse::setTabLeft() {
    tools_.fillCategories(tab(), bind(&myHomeWarehouse::OnTabLeftTap));
}

} // namespace grelo
