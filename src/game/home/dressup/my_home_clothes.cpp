/*
 * Runs the dress-up screen: it loads the player's outfit and held items, lets a working outfit be
 * changed by tapping cells, and offers saving, undoing or leaving. wearAvatar is the outfit being
 * edited and wearAvatarInit the one last loaded or saved; comparing them decides on the undo
 * button and on the question before leaving. openClothes() prepares the popups, opens the view and
 * starts load(), which ends in showWhenReady(). Tabs, sorting, keyword and page turns choose rows
 * through the ClothesList and then call redrawList(), which downloads what the page needs before
 * drawing it.
 */
#include "game/home/dressup/my_home_clothes.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/io/json.h"
#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/frame_set.h"
#include "game/avatar/preview/popups.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/home/dressup/my_home_clothes_confirm.h"
#include "game/home/dressup/my_home_pattern_popup.h"
#include "game/home/dressup/outfit_editing.h"
#include "game/home/home_screen.h"
#include "game/net/command.h"
#include "game/net/command_overlay.h"
#include "game/net/download/download_controller.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/item_grid/item_grid.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/pointing_arrow.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/touch_checker.h"

namespace grelo {
namespace {

using IdxList::Sort;
using Scene = myHomeClothes::SelectScene;

// The grid gets 12 / 4 = 3 rows from these two, so the page size must stay a multiple of the
// columns. With 14 the division would still give 3 rows, 12 cells, while showWhenReady counted
// pages of 14.
constexpr int kPageSize = 12;
constexpr int kColumns = 4;
constexpr float kLockHoldSeconds = 1.5f;
constexpr float kCancelKeywordSeconds = 3.5f;

/// The tabs, top to bottom: all items, the clothes and accessories, the body parts, then wings and the two animations.
struct TabRow {
    AvatarCategoryEnum category;
    const char* picture;
};
// A row's position here is the tab's index on the strip: OnTabTap reads the category by it and
// tabIndexOf finds it again, so Eye is tab 12.
constexpr TabRow kTabs[] = {
    {AvatarCategoryEnum::None, "tab_073"},      {AvatarCategoryEnum::Top, "tab_006"},
    {AvatarCategoryEnum::Bottom, "tab_007"},    {AvatarCategoryEnum::Socks, "tab_008"},
    {AvatarCategoryEnum::Shoes, "tab_009"},     {AvatarCategoryEnum::Hair_orn, "tab_010"},
    {AvatarCategoryEnum::Neck_orn, "tab_011"},  {AvatarCategoryEnum::Rhand_orn, "tab_012"},
    {AvatarCategoryEnum::Lhand_orn, "tab_013"}, {AvatarCategoryEnum::Face, "tab_014"},
    {AvatarCategoryEnum::Hair, "tab_015"},      {AvatarCategoryEnum::Face_orn, "tab_016"},
    {AvatarCategoryEnum::Eye, "tab_017"},       {AvatarCategoryEnum::Nose, "tab_018"},
    {AvatarCategoryEnum::Mouth, "tab_019"},     {AvatarCategoryEnum::Wing, "tab_020"},
    {AvatarCategoryEnum::Front, "tab_021"},     {AvatarCategoryEnum::Back, "tab_022"},
};

/// The background is this many drawn units across; the two frames are sized in them.
constexpr float kBackgroundUnits = 8.52f;
constexpr Vec2 kFrameLeftUnits{5.79f, 3.41f};
constexpr Vec2 kFrameRightUnits{2.815f, 3.82f};
/// The tab column's and the list area's sizes, in fractions of the screen.
constexpr Vec2 kTabShare{0.1321f, 0.6551f};
constexpr Vec2 kListShare{0.53116f, 0.6551f};
/// The avatar area's centre and size, and the plate's height, in fractions of the screen.
constexpr Vec2 kAvatarCentre{0.835f, 0.5117f};
constexpr Vec2 kAvatarShare{0.293f, 0.7285f};
constexpr float kPlateShare = 0.5833333f;

AppGameData& game() {
    return AppFunc::getGameData();
}

AppUserData& store() {
    return AppFunc::getUserData();
}

const AppAvatar& master(int id) {
    return game().getAvatarData(id);
}

/// The name of each category, Face first.
constexpr const char* kCategoryNames[] = {
    "myHomeClothes#1894", "myHomeClothes#1895", "myHomeClothes#1896", "myHomeClothes#1897", "myHomeClothes#1898",
    "myHomeClothes#1899", "myHomeClothes#1900", "myHomeClothes#1901", "myHomeClothes#1902", "myHomeClothes#1903",
    "myHomeClothes#1904", "myHomeClothes#1905", "myHomeClothes#1906", "myHomeClothes#1907", "myHomeClothes#1908",
    "myHomeClothes#1909", "myHomeClothes#1910",
};

// None is answered before the cast, since it has no entry in kCategoryNames. The other values
// index the table directly, so its order must follow the enum; a value past the end gives an empty
// name.
std::string categoryName(AvatarCategoryEnum category) {
    if (category == AvatarCategoryEnum::None) return AppDefine::ITEM_KIND_AVATAR_NAME();
    const auto c = static_cast<std::size_t>(category);
    return c < std::size(kCategoryNames) ? T::_(kCategoryNames[c]) : "";
}

// The default covers UpdateTimeDesc and also a stored sort that this screen does not offer, so the
// button has a face in either case.
std::string sortPicture(Sort sort) {
    switch (sort) {
    case Sort::RareDesc: return "button_sort_des";
    case Sort::RareAsc: return "button_sort_asc";
    case Sort::LockItem: return "button_404_0";
    case Sort::ItemNum: return "button_409_0";
    default: return "button_sort_latest";
    }
}

/// Front and back items are animations before and behind the figure, loaded apart from it.
bool isAnimation(int id) {
    const AvatarCategoryEnum category = master(id).category;
    return category == AvatarCategoryEnum::Front || category == AvatarCategoryEnum::Back;
}

// A category without a tab falls back to 0, the tab for all items.
int tabIndexOf(AvatarCategoryEnum category) {
    const auto* found = std::ranges::find(kTabs, category, &TabRow::category);
    return found == std::end(kTabs) ? 0 : static_cast<int>(found - std::begin(kTabs));
}

// The way out when a command of this screen fails. The home kind is cleared first, so the dress-up
// screen is not remembered as the one to return to.
void backToFarm() {
    game().m_homeKind = HomeKind::None;
    goToOwnFarm(FarmType::Single);
}

} // namespace

myHomeClothes::myHomeClothes(HomeScreen& home)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 10, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      parentBase(home) {}

void myHomeClothes::onStart() {
    prepare();
}

// The root may open the screen before its first step.
void myHomeClothes::prepare() {
    // Both onStart and openClothes come through here. The handle of the confirm popup, the first
    // thing spawned below, marks the work as done, so a second call neither spawns the popups
    // again nor reads the settings file over a sort changed since.
    if (myClothesConfirm) return;
    Node& beside = parentBase.gui();
    myClothesConfirm = beside.spawn<myHomeClothesConfirm>("myHomeClothesConfirm", *this);
    myPatternPopup = beside.spawn<myHomePatternPopup>("myHomePatternPopup");
    AvaPrevPopupCloth =
        beside.spawn<AvatarPreview::PopupCloth>("PopupCloth", bind(&myHomeClothes::AvatarPopupCloseAction, true));
    AvaPrevPopupProfMatching =
        beside.spawn<AvatarPreview::PopupProfile>("PopupProfile", bind(&myHomeClothes::AvatarPopupCloseAction, true));
    touchChecker_ = node().add<TouchChecker>();
    scaling_ = node().add<AvatarScalingDisp>();
    // Takes both preview popups, so they have to be spawned before this.
    scaling_->SetInfo("PopupCamera", *touchChecker_, AvaPrevPopupCloth, AvaPrevPopupProfMatching);
    list.setListSetting();
}

void myHomeClothes::onDestroy() {
    // A sort chosen with the sort button lives in memory until this point; without this write the
    // next start would come up with the old one.
    list.save();
}

void myHomeClothes::openClothes() {
    prepare();
    game().m_homeKind = HomeKind::Clothes;
    game().m_clothesKind = AvatarCategoryEnum::None;
    pageNow = 0;
    setActive(true);
    Rise();
    // Started after Rise(), because load() goes on to use handles such as matchingBtn and grid_
    // that InitView fills.
    loading_ = start(load());
}

bool myHomeClothes::tutorialStep() const {
    return static_cast<bool>(tutoCursor);
}

// The view

void myHomeClothes::InitView(const View& view) {
    game().m_naviKind = NaviKind::Clothes;
    // The cells hold handles into the view that was built before this one, so they are dropped
    // before new ones are added.
    cells_.clear();
    isActiveSeriesFlag = false;
    const Rect& box = view.box();
    // Both sides of the frames are measured in this one unit, taken from the width, so they keep
    // their shape on any screen. At a width of 1704 the unit is 200 and the left frame becomes
    // 1158 by 682.
    const float unit = view.width() / kBackgroundUnits;
    view.picture("background", "window_007_tile").sized(view.size()).tiled();
    // Hung from the background's upper corners.
    const Vec2 leftSize = kFrameLeftUnits * unit;
    const Vec2 rightSize = kFrameRightUnits * unit;
    // A Rect starts at its lower edge, so the frame's own height is taken off as well to place its
    // upper edge 0.21665 of the box height below the top.
    const Rect left{box.x + 0.00938f * box.width, box.yMax() - 0.21665f * box.height - leftSize.y, leftSize.x,
                    leftSize.y};
    const Rect right{box.xMax() - 0.009f * box.width - rightSize.x, box.yMax() - 0.13125f * box.height - rightSize.y,
                     rightSize.x, rightSize.y};
    view.frame("frameLeft", "frame_0_0", left);
    view.frame("frameRight", "window_007_frameRight_0", right);
    auto& header = view.picture("header", "header_0").scaled(0.975f, 1);
    header.atPoint(left.centre() + Vec2(-0.00172f * header.width(), left.height / 2 + 0.3914f * header.height()));
    const Rect headerBox = header.bounds();

    buildAvatarArea(view, Rect::around(view.at(kAvatarCentre.x, kAvatarCentre.y), view.size() * kAvatarShare));
    // Buttons, tabs and list share this group so that OnListTap can hide them together while the
    // pattern popup is up.
    itemParent = view.group("itemParent");
    buildButtons(itemParent);
    const float areaMiddle = view.at(0, 0.4703f).y - 0.4457f * headerBox.height;
    const Vec2 tabSize = view.size() * kTabShare;
    const Rect tabArea{box.x + 0.0211f * box.width, areaMiddle - tabSize.y / 2, tabSize.x, tabSize.y};
    buildTabs(itemParent.within(tabArea));
    const Vec2 listSize = view.size() * kListShare;
    // The list starts where the tab column ends and is centred on the same height, so a change of
    // kTabShare moves the list along with it.
    buildList(itemParent, {tabArea.xMax(), areaMiddle - listSize.y / 2, listSize.x, listSize.y}, headerBox);

    const Vec2 headerLeft{headerBox.x, headerBox.centre().y};
    sortBtn = itemParent.button("sortBtn", sortPicture(list.sort()), bind(&myHomeClothes::OnSort));
    sortBtn->atPoint(headerLeft + Vec2(0.6f * sortBtn->width(), -0.05f * sortBtn->height()));
    keywordBtn = itemParent.button("keywordBtn", "button_408_2", bind(&myHomeClothes::OnKeyword));
    keywordBtn->atPoint(headerLeft + Vec2(sortBtn->width() + 0.05f * headerBox.width + keywordBtn->width() / 2,
                                          -0.05f * keywordBtn->height()));
    setKeywordPicture();
    keyBoard = view.node().add<KeyboardInput>(view);

    // The handle stays empty outside the dress-up lesson, and onStep, OnSave and tutorialStep()
    // take that as the sign that no lesson is running. It is cleared first so that an arrow from
    // an earlier view does not count.
    tutoCursor = {};
    if (game().m_tutorialKindId == TutorialQuestKind::Cloeth) {
        // Up at the my-farm button, to which the lesson's last step leads, far enough in from the screen's edge for
        // the arrow's head.
        const Vec2 farm = GUI3DTextureBase::facesOf("button_096").at(0).size();
        tutoCursor = addPointingArrow(view, box.at({1, 1}) - Vec2(0.3f, 1.15f) * farm, 0.65f, -45);
        tutoCursor->setActive(game().m_tutorialCloeth == TutorialCloeth::Finish);
    }
    uiHooks().showMenuButtons(true);
    changeUndo(false, true);
}

void myHomeClothes::buildButtons(const View& view) {
    auto& save = view.button("saveBtn", "button_208", bind(&myHomeClothes::OnSave)).at(0, 1, Anchor::UpperLeft);
    undoBtn = view.button("undoBtn", "button_undo", bind(&myHomeClothes::OnUndo)).rightOf(save);
    auto& takeOff = view.button("takeOffAllBtn", "button_368", bind(&myHomeClothes::OnTakeOffAll)).rightOf(*undoBtn);
    auto& photo = view.button("photoBtn", "button_401", bind(&myHomeClothes::OnPhoto)).rightOf(takeOff);
    if (store().m_user.getTutorialFlg()) photo.setEnabled(false);
    // Hidden until getRequestAvatarStatus has found both a partner and the partner's outfit.
    matchingBtn = view.button("matchingBtn", "button_403", bind(&myHomeClothes::OnMatchingBtn)).rightOf(photo).hidden();
    auto& farm = view.button("myfarmBtn", "button_096", bind(&myHomeClothes::OnFarm)).at(1, 1, Anchor::UpperRight);
    view.button("friendBtn", "button_295", bind(&myHomeClothes::OnFriend)).leftOf(farm);
}

void myHomeClothes::buildAvatarArea(const View& view, Rect area) {
    // The plate is scaled evenly to its share of the screen's height, the figure standing on its foot.
    const Vec2 size = AvatarPreview::FrameSet::size();
    // One factor for both axes. On a view 1080 high the plate should be 630 high, so a plate
    // picture of 700 is scaled by 0.9.
    const float scale = kPlateShare * view.height() / size.y;
    const Rect plate = Rect::around(area.centre(), size * scale);
    avatarBase = view.touchArea("avatarBase", plate, bind(&myHomeClothes::OnAvatarTap));
    auto& frame = view.node().spawn<AvatarPreview::FrameSet>("avatar", AvatarPreview::FigureSource::Composer);
    frame.node().scale = Vec2(scale);
    frame.node().position = Vec3(plate.centre(), -1);
    avatar = frame;

    // Starts hidden; calcSense shows it once the outfit has a series to list.
    seriesBtn = view.button("seriesBtn", "button_series", bind(&myHomeClothes::OnSeriesBtn))
                    .atPoint(area.at({0, 1}), Anchor::UpperLeft)
                    .depth(-2)
                    .hidden();
    seriesRows_ = view.group("seriesRows", area);
    // In front of the avatar's frame, which would hide the rows' tops.
    seriesRows_.node().position.z = -2;
    // The sense is worked out but not shown: the item's name stands at its height.
    view.text("sense", AppDefine::SENSE_NAME(), 46).at(0.7042f, 0.1312f, Anchor::MiddleLeft).hidden();
    senseVal = view.text("senseVal", "", 46).at(0.9621f, 0.1312f, Anchor::MiddleRight).verbatim().hidden();
    // Clear of the menu button in the corner.
    avatarName = view.text("avatarName", "", 42).at(0.8336f, 0.1342f).verbatim().fitted(0.5f * area.width);
}

void myHomeClothes::buildTabs(const View& view) {
    tabScroller_ = view.add<Scroller>("Tab", ScrollerStyle{.area = view.box(), .background = "parts_047"});
    std::vector<Tab> tabs;
    for (const TabRow& row : kTabs) tabs.push_back({row.picture, row.picture});
    tabs_ = tabScroller_->content().add<TabStrip>("tabParent", tabs, view.box().at({1, 1}),
                                                  bind(&myHomeClothes::OnTabTap), TabFlow::Down);
    // A tap on the selected tab is heard too.
    tabs_->passingEveryTap();
    // The height is read from a finished tab, so this has to follow the making of the strip. The
    // 18 tabs at a height of 90 give a length of 1620.
    tabScroller_->setLength(static_cast<float>(std::size(kTabs)) * tabs_->tab(0).height());
    const int index = tabIndexOf(game().m_clothesKind);
    tabs_->select(index);
    // Brings the selected tab into sight when the view is built: index 12 with tabs 90 high
    // scrolls to 1080.
    tabScroller_->scrollTo(static_cast<float>(index) * tabs_->tab(0).height());
}

void myHomeClothes::buildList(const View& view, Rect area, Rect header) {
    view.frame("listBG", "parts_048", area);
    // The page text stands on the header, right of its middle.
    const Vec2 page = header.centre() + Vec2(0.32f * header.width, -0.03f * header.height);
    // The page text's place is handed over as a fraction of the view, so the point found on the
    // header is turned back by taking off the view's lower left corner and dividing by its size.
    grid_ = view.add<ItemGrid>("List", ItemGridStyle{.area = area,
                                                     .columns = kColumns,
                                                     .rows = kPageSize / kColumns,
                                                     .pagePlace = (page - view.box().at({0, 0})) / view.size(),
                                                     .pageSpreadOfArea = 0.15f,
                                                     .holdSeconds = kLockHoldSeconds,
                                                     .holdStopsOnDrag = true});
    grid_->makeCell = bind(&myHomeClothes::fillCell);
    grid_->onTap = bind(&myHomeClothes::OnListTap);
    grid_->onHold = bind(&myHomeClothes::OnListHeld);
    grid_->onPage = bind(&myHomeClothes::onPageTurned);
    explainListText = view.text("explainListText", "", 52).atPoint(area.centre()).wrapped(0.9f * area.width);
}

void myHomeClothes::onPageTurned() {
    // The grid supplies just the page number here. The new page is drawn by showWhenReady, after
    // its items have been asked for.
    pageNow = grid_->pageNum();
    redrawList();
}

void myHomeClothes::onClosed() {
    // What was loading for the view must not reach for it.
    loading_.stop();
    cells_.clear();
    avatarDLFinish.reset();
}

// Loading

Task myHomeClothes::load() {
    // Up until the page is drawn.
    const CommandOverlay::Hold overlay;
    const Json reply =
        co_await command("avatar.get_status", {{"partner", 1}}).otherwise(T::_("myHomeClothes#3990"), backToFarm);
    getRequestAvatarStatus(reply);
    co_await showWhenReady();
}

// Applies each section of the reply only when it is present, so a missing one leaves the stored
// user data as it was. It then works out the partner, resets the working and the saved outfit to
// the same state and fills the list.
void myHomeClothes::getRequestAvatarStatus(const Json& reply) {
    AppUserData& user = store();
    if (const Json status = reply["user"]) setUserAtr(user.m_user, status);
    game().m_selectUserId = user.m_user.id;
    if (const Json outfit = reply["avatar"]) setWearAvatar(user.m_wearAvatar, outfit);
    if (const Json patterns = reply["pattern"]) setWearAvatarPattern(user.m_wearAvatar, patterns);
    if (const Json held = reply["item"]) user.setHaveAvatar(held);

    // Everything about a partner is reset first, so that an earlier partner does not linger when
    // this reply names none.
    partnerWearAvatar.reset();
    coupleUserData.clear();
    part = PartEnum::None;
    matchingBtn->hide();
    const Json data = reply["partner_data"];
    if (const Json users = data["users"]) {
        partnerStatus = UserStatus();
        // The id -1 stands for no partner found. With members 7 and 12 and the player being 7, the
        // loop takes the part from 7 and the id, name and sex from 12. An outfit that comes
        // without such a member is ignored below.
        partnerStatus.id = -1;
        setCoupleChatUserData(coupleUserData, users);
        for (const CoupleChatUserData& member : coupleUserData) {
            if (member.userId == user.m_user.id) {
                part = member.part;
            } else {
                partnerStatus.sex = member.sex;
                partnerStatus.id = member.userId;
                partnerStatus.name = member.name;
            }
        }
        if (const Json outfit = data["partner_avatar"]; outfit && partnerStatus.id != -1) {
            partnerWearAvatar.emplace();
            setWearAvatar(*partnerWearAvatar, outfit);
            AvaPrevPopupProfMatching->setInfo(partnerStatus, *partnerWearAvatar);
            matchingBtn->show();
        }
    }

    // Runs before the two copies below, so whatever it changes is in both outfits and does not
    // count as an unsaved change.
    OutfitEditing::keepOneOfEachBodyPart(user.m_wearAvatar, user.m_haveAvatar, user.m_user.sex);
    // The first two flags ask the next showWhenReady to add the outfits' items to its download
    // once. The third makes it build the figure and fill the previews.
    selfAvaUpdFlg = partAvaUpdFlg = initView = true;
    wearAvatarInit = user.m_wearAvatar;
    wearAvatar = user.m_wearAvatar;
    senseInitVal = OutfitEditing::senseOf(wearAvatarInit);
    // A couple index of -1 counts as unmarried. The rows must be entered here before setKindList
    // can choose among them.
    list.initCategoryList(user.m_haveAvatar, user.m_user.sex, user.m_user.coupleIdx != -1);
    list.setKindList(game().m_clothesKind);
}

Task myHomeClothes::showWhenReady() {
    const CommandOverlay::Hold overlay;
    DownloadController& loader = downloads();
    loader.clearCheckResouceId();
    const std::size_t count = list.actIdxList.size();
    // Rounds the page count up and keeps the page within it. 25 items make (25 + 11) / 12 = 3
    // pages, so the last page is 2; an empty list would give -1, which the inner max lifts to 0.
    // This matters when the list has become shorter since the page was chosen.
    pageNow = std::clamp(pageNow, 0, std::max(0, static_cast<int>((count + kPageSize - 1) / kPageSize) - 1));
    const auto first = static_cast<std::size_t>(pageNow * kPageSize);
    std::vector<int> ids;
    // Asks for the shown page alone: with 25 items on page 2 this runs from 24 to 24, one id.
    for (std::size_t i = first; i < std::min(count, first + kPageSize); ++i) ids.push_back(list.shown(i).avatarId);
    if (std::exchange(selfAvaUpdFlg, false)) std::ranges::copy(wearAvatar.itemIds, std::back_inserter(ids));
    // Unlike the player's flag, this one is cleared only when there is a partner outfit to ask
    // for.
    if (partAvaUpdFlg && partnerWearAvatar) {
        partAvaUpdFlg = false;
        std::ranges::copy(partnerWearAvatar->itemIds, std::back_inserter(ids));
    }
    loader.setCheckAvatarItems(ids);
    co_await loader.getDLData();

    // The flag is read here and cleared two lines on, so the first drawing after a reply builds
    // the figure before the list and fills the previews after it, while later redraws touch the
    // list alone.
    if (initView) setAvatarView();
    setList();
    if (std::exchange(initView, false)) setAvatarPreviewInfo();
}

void myHomeClothes::redrawList() {
    if (!isOpen()) return;
    // Stops a drawing still under way, so that after quick page turns or sort changes only the
    // last request gets to draw.
    loading_.stop();
    loading_ = start(showWhenReady());
}

void myHomeClothes::setAvatarView() {
    // The callback shows the figure in full once the downloads that fill() counts on this object
    // are through. It is a member because it has to outlive this call.
    avatarDLFinish = std::make_unique<AvatarDLFinish>(bind([this] { avatar->show(true, true); }));
    avatar->fill({store().m_user.id, store().m_user.sex, wearAvatar}, *avatarDLFinish);
    avatar->show(true, false);
    // With nothing to download no finish would ever be reported, so it is reported by hand. The
    // count is right only after fill().
    if (avatarDLFinish->DLCount() == 0) avatarDLFinish->DLFinishedImpl();
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
}

void myHomeClothes::setAvatarPreviewInfo() {
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
    if (partnerWearAvatar) AvaPrevPopupProfMatching->setInfo(partnerStatus, *partnerWearAvatar);
}

// The list

void myHomeClothes::setList() {
    cells_.clear();
    calcSense();
    // An index of -1 means that no item has just been touched: the name is emptied on the tab for
    // all items, and on another tab it is that of the worn item.
    changeItemName(-1);
    setSeriesList(false);

    // The grid calls fillCell for the page's positions, which adds to cells_. If cells_ is still
    // empty afterwards there is nothing to show, and the text explains whether the category or the
    // keyword is the reason.
    grid_->show(list.actIdxList.size(), pageNow);
    if (!cells_.empty()) {
        explainListText->ChangeText("");
    } else {
        const char* key = list.keyword.empty() ? "myHomeClothes#1914" : "myHomeClothes#1919";
        // A line break of its own before the explanation, which starts with one too.
        explainListText->ChangeText(T::_(key, categoryName(game().m_clothesKind)) + "\n" +
                                    AppDefine::LIST_COMMON_EXPLANATORY_TEXT());
    }
    refreshMarks();
}

// The position counts within the shown list, not within itemList; list.shown() translates it. The
// cell keeps the avatar id, by which refreshMarks and lockItem find it later.
void myHomeClothes::fillCell(GUI3DTextureBase& base, int position) {
    const UserHaveAvatarEx& row = list.shown(static_cast<std::size_t>(position));
    Cell cell;
    cell.avatarId = row.avatarId;
    // OnListHeld sets the target to the held position, and the next press on a cell clears it.
    // Until then the release that follows a hold can be told from a tap.
    base.onMouse.onDown = bind([this] { m_lock_target = -1; });
    const View inside = base.inside();
    inside.item("picture", ItemKind::Avatar, row.avatarId).sized(0.86f * inside.size()).at(0.5f, 0.5f);
    cell.cursor = inside.frame("cursor", "parts_023");
    cell.equip = inside.picture("equip", "icon_025").at(0, 0, Anchor::LowerLeft);
    auto& lock = inside.picture("lock", "icon_037").at(1, 1);
    // Made for every cell and merely hidden when the item is not locked, so that lockItem can
    // switch it without rebuilding the page.
    cell.lock = lock.moved(-0.6f * lock.width(), -0.8f * lock.height()).shown(row.lock_flg != 0);
    // The number stops at the tunable limit: with a limit of 999, 1200 held items read 999.
    inside.text("num", std::to_string(std::min(row.num, AppDefine::tunables().WAREHOUSE_ITEM_COUNT_MAX)), 36)
        .at(0.8891f, 0.1581f, Anchor::MiddleRight);
    cell.base = base;
    cells_.push_back(cell);
}

// Marks by avatar id, so it can run after any change of the outfit without drawing the page again.
void myHomeClothes::refreshMarks() {
    for (const Cell& cell : cells_) {
        const bool worn = std::ranges::count(wearAvatar.itemIds, cell.avatarId) > 0;
        cell.equip->show(worn);
        cell.cursor->show(worn);
    }
}

// The index counts within itemList, not the shown list, and matters only on the tab for all items,
// where it names the item just put on. On another tab it is ignored: the name is that of the worn
// item of the category, or a fixed text when none is worn.
void myHomeClothes::changeItemName(int index) {
    const AvatarCategoryEnum category = game().m_clothesKind;
    if (category == AvatarCategoryEnum::None) {
        const bool known = index >= 0 && index < static_cast<int>(list.itemList.size());
        avatarName->ChangeText(known ? master(list.itemList.at(static_cast<std::size_t>(index)).avatarId).name : "");
        return;
    }
    std::string name = T::_("myHomeClothes#1422");
    for (const UserHaveAvatarEx& row : list.itemList) {
        const AppAvatar& item = master(row.avatarId);
        if (item.category == category && std::ranges::count(wearAvatar.itemIds, row.avatarId) > 0) name = item.name;
    }
    avatarName->ChangeText(name);
}

void myHomeClothes::calcSense() {
    const int sense = OutfitEditing::senseOf(wearAvatar);
    seriesBtn->show(!wearAvatar.seriesIds.empty());
    senseVal->ChangeText(T::_("myHomeClothes#1415", senseInitVal, sense));
}

// Without `compare`, `force` alone decides: true disables the button, false enables it. With both
// true it is disabled only if the outfit equals the saved one, so putting an item on and off again
// leaves nothing to undo.
void myHomeClothes::changeUndo(bool compare, bool force) {
    bool disabled = force;
    if (compare) disabled = force && OutfitEditing::isUnchanged(wearAvatar, wearAvatarInit);
    undoBtn->setEnabled(!disabled);
}

void myHomeClothes::setSeriesList(bool shown) {
    // Old rows go first in either case, so calling this with true again rebuilds the rows instead
    // of doubling them.
    seriesRows_.clear();
    if (!shown) return;
    float y = 0;
    for (const int id : wearAvatar.seriesIds) {
        const AppAvatarSeries& series = game().getAvatarSeriesData(id);
        auto& plate = seriesRows_.picture("seriesBG", "parts_110").at(0.5f, 0, Anchor::LowerCenter).moved(0, y);
        plate.sized(seriesRows_.width(), plate.height());
        // Stacks the plates upward from the area's foot: with plates 60 high they stand at 0, 60
        // and 120.
        y += plate.height();
        const View row = plate.inside();
        row.text("seriesName", series.name, 44)
            .at(0.0247f, 0.5f, Anchor::MiddleLeft)
            .verbatim()
            .fitted(0.75f * plate.width());
        row.text("seriesNum", "+ " + std::to_string(series.atr), 44).at(0.9753f, 0.5f, Anchor::MiddleRight);
    }
}

void myHomeClothes::setSortPicture() {
    sortBtn->changeFaces(sortPicture(list.sort()));
}

void myHomeClothes::setKeywordPicture() {
    keywordBtn->changeFaces(list.keyword.empty() ? "button_408_2" : "button_408_1");
}

// Touches on the list

bool myHomeClothes::taps() const {
    // OnSort and OnTabTap replace the shown list before the page is redrawn. While that loading
    // runs, a position on the old page could mean another item, so touches on the list are
    // refused.
    return appManager().m_asynCount() == 0 && !loading_.running();
}

void myHomeClothes::OnListTap(int position) {
    // The release that ends a lock's hold dresses nothing, nor does any tap until the next press on a cell.
    if (!taps() || locking()) return;
    const UserHaveAvatarEx& row = list.shown(static_cast<std::size_t>(position));
    const AppAvatar& item = master(row.avatarId);
    playSE("tap");
    // An item with fewer than two patterns leaves nothing to choose and is worn or taken off at
    // once with pattern 0. Otherwise the popup picks the pattern and calls avatarClothChange with
    // the id bound here.
    if (item.pattern < 2) return avatarClothChange(item.id, 0);

    myPatternPopup->setActive(true);
    myPatternPopup->setInfo(item.id, wearAvatar, bind(&myHomeClothes::avatarClothChange, item.id));
    myPatternPopup->Rise();
    itemParent.show(false);
    // Brings back the buttons, tabs and list hidden just above; without it they would stay gone
    // after the popup closes.
    myPatternPopup->afterClose = bind([this] { itemParent.show(true); });
}

void myHomeClothes::OnListHeld(int position) {
    if (!taps() || locking()) return;
    playSE("tap");
    m_lock_target = position;
    loading_.stop();
    // The lock shares loading_ with the drawing, so taps() refuses further touches until the reply
    // has been handled.
    loading_ = start(lockItem(position));
}

Task myHomeClothes::lockItem(int position) {
    // The id is taken before the wait, and the position is not used after it.
    const int id = list.shown(static_cast<std::size_t>(position)).avatarId;
    const Json reply = co_await command("user.lock_item", {{"kind", ItemKind::Avatar}, {"ids[]", id}})
                           .otherwise(T::_("myHomeClothes#4088"), backToFarm);
    for (const Json target : reply["target"]) {
        // The ids in the reply are compared as text. If this item is not among them, nothing
        // changes and no message appears.
        if (target.asText() != std::to_string(id)) continue;
        UserHaveAvatarEx* row = list.find(id);
        if (!row) co_return;
        row->lock_flg = row->lock_flg != 0 ? 0 : 1;
        // The list's rows are copies of the user's held items, so the flag has to be set in both.
        // The page is not sorted again here, and the item stays under the finger; OnTabTap catches
        // up on that.
        for (UserHaveAvatar& have : store().m_haveAvatar) {
            if (have.avatarId == id) have.lock_flg = row->lock_flg;
        }
        for (const Cell& cell : cells_) {
            if (cell.avatarId == id) cell.lock->show(row->lock_flg != 0);
        }
        const char* key = row->lock_flg != 0 ? "myHomeClothes#4068" : "myHomeClothes#4070";
        showMessage(T::_(key, master(id).name));
    }
}

// The one place where a cell or the pattern popup changes the outfit. wearOrTakeOff edits
// wearAvatar and reports whether the item came off and which others it displaced; everything that
// shows the outfit is then brought up to date.
void myHomeClothes::avatarClothChange(int avatarId, int pattern) {
    const AppAvatar& item = master(avatarId);
    const OutfitEditing::Change change = OutfitEditing::wearOrTakeOff(wearAvatar, item, pattern);
    myPatternPopup->changeSelectAvatarItem(wearAvatar);
    // The animations in front and behind are loaded again only when one of them has changed.
    if (isAnimation(item.id) || std::ranges::any_of(change.displaced, isAnimation)) {
        setAvatarView();
    } else {
        avatar->dress(wearAvatar);
    }
    calcSense();
    // Finds the item's place in itemList for changeItemName; a taken off item is passed on as -1,
    // so its name does not stay.
    int index = -1;
    for (std::size_t i = 0; i < list.itemList.size(); ++i) {
        if (list.itemList[i].avatarId == avatarId) index = static_cast<int>(i);
    }
    changeItemName(change.tookOff ? -1 : index);
    setSeriesList(false);
    refreshMarks();
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
    changeUndo(true, true);
}

// Tabs, sort and keyword

void myHomeClothes::OnTabTap(int index) {
    if (!taps()) return;
    playSE("tap");
    const AvatarCategoryEnum category = at(kTabs, index).category;
    // The selected tab reports taps too, for the sound; going on would throw away the page and the
    // keyword.
    if (category == game().m_clothesKind) return;
    tabs_->select(index);
    game().m_clothesKind = category;
    pageNow = 0;
    // A keyword does not outlive a change of tab. The message tells the player why the search is
    // gone.
    if (!list.keyword.empty()) {
        list.keyword.clear();
        setKeywordPicture();
        showMessage(AppDefine::CANCEL_KEYWORD_MESSAGE_TEXT(), kCancelKeywordSeconds);
    }
    // Items may have been locked or unlocked since the order was made, so it is renewed before
    // setKindList reads it.
    if (list.sort() == Sort::LockItem) list.changeSort();
    list.setKindList(game().m_clothesKind);
    redrawList();
}

void myHomeClothes::OnSort() {
    playSE("tap");
    // Has to come first, since both the button's picture and setKindList read the present sort.
    // The page goes back to 0 because the old page holds other items in the new order.
    list.nextSort();
    setSortPicture();
    pageNow = 0;
    list.setKindList(game().m_clothesKind);
    redrawList();
}

void myHomeClothes::OnKeyword() {
    if (keyBoard->isOpen()) return;
    playSE("tap");
    keyBoard->open(list.keyword, bind(&myHomeClothes::onKeyword));
}

void myHomeClothes::onKeyword(const std::string& text) {
    // Closing the keyboard without a change keeps the page. An empty text that differs from the
    // present keyword ends the search.
    if (text == list.keyword) return;
    list.keyword = text;
    setKeywordPicture();
    pageNow = 0;
    list.setKindList(game().m_clothesKind);
    redrawList();
}

// Undo, take off all, save

void myHomeClothes::OnUndo() {
    playSE("tap");
    OutfitEditing::copyItemsAndPatterns(wearAvatar, wearAvatarInit);
    // Builds the figure anew instead of dressing it, since the undone changes may include the
    // animations in front or behind, and nothing here compares them.
    setAvatarView();
    calcSense();
    changeItemName(-1);
    setSeriesList(false);
    refreshMarks();
    list.setKindList(game().m_clothesKind);
    redrawList();
    changeUndo(false, true);
}

void myHomeClothes::OnTakeOffAll() {
    playSE("tap");
    const std::vector<int> removed = OutfitEditing::takeOffAll(wearAvatar);
    // The preview takes a copy, so it is told after the items come off.
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
    // Nothing came off, so the figure, the name and the undo button are still right.
    if (removed.empty()) return;
    if (std::ranges::any_of(removed, isAnimation)) {
        setAvatarView();
    } else {
        avatar->dress(wearAvatar);
    }
    calcSense();
    changeItemName(-1);
    setSeriesList(false);
    refreshMarks();
    list.setKindList(game().m_clothesKind);
    // Enables undo without a comparison.
    changeUndo(false, false);
}

void myHomeClothes::OnSave() {
    playSE("tap");
    myClothesConfirm->setActive(true);
    // None marks a save that stays on this screen; setSaveClothesAfter leaves for any other value.
    myClothesConfirm->setInfo(SelectScene::None);
    myClothesConfirm->Rise();
    // Keeps the lesson's arrow hidden, through onStep, while the question is up. The No button
    // lets it return if the lesson has reached its last step.
    if (tutoCursor) tutoCloth = false;
    // leave() puts another action on the same popup, so the No button has to be set at every
    // opening. Here it means dropping the changes and staying.
    myClothesConfirm->ChangeNoBtnFunc(bind([this] {
        myClothesConfirm->Hide();
        discardChanges();
        if (tutoCursor && game().m_tutorialCloeth == TutorialCloeth::Finish) tutoCloth = true;
    }));
}

// Sense, name and marks are not refreshed here as in OnUndo, because redrawList leads to setList,
// which does all three.
void myHomeClothes::discardChanges() {
    OutfitEditing::copyItemsAndPatterns(wearAvatar, wearAvatarInit);
    setAvatarView();
    redrawList();
    changeUndo(false, true);
}

// Dates the items that this outfit adds: with 4 and 9 worn before and 4 and 12 now, only 12 gets
// the new time. A worn item without a row in the list is passed over.
void myHomeClothes::stampNewlyWorn(const std::vector<int>& previouslyWorn) {
    const std::string now = serverClock().m_serverRequestDttm();
    for (const int id : wearAvatar.itemIds) {
        if (std::ranges::count(previouslyWorn, id) > 0) continue;
        UserHaveAvatarEx* row = list.find(id);
        if (!row) continue;
        row->useDttm = now;
        row->afterRead(Json());
    }
}

void myHomeClothes::setSaveClothesAfter(SelectScene scene) {
    // When the player is leaving, the saved state and the list are not renewed.
    if (scene != SelectScene::None) return leaveTo(scene);
    myClothesConfirm->Hide();
    // The working outfit becomes the saved one before anything compares or shows the two, so undo
    // and the question on leaving start from here.
    wearAvatarInit = wearAvatar;
    senseInitVal = OutfitEditing::senseOf(wearAvatarInit);
    showMessage(T::_("myHomeClothes#2536"));
    // Sorts first, then chooses: setKindList copies the engine's order, so the other way round the
    // page would show the old one.
    list.changeSort();
    list.setKindList(game().m_clothesKind);
    changeUndo(false, true);
    redrawList();
    appManager().StagingAction();
}

// Goes without asking about unsaved changes; leave() or the save has dealt with them by then.
void myHomeClothes::leaveTo(SelectScene scene) {
    switch (scene) {
    case SelectScene::Friend:
        setActive(false);
        game().m_selectUserId = store().m_user.id;
        goToFriendList();
        break;
    case SelectScene::Gacha: goToGacha(); break;
    case SelectScene::MyFarm: goToOwnFarm(FarmType::Single); break;
    case SelectScene::Photo:
        // The modes are set before the scene changes, so that they are in place when it starts.
        game().m_photoViewMode = AppGameData::PhotoViewMode::Single;
        game().m_photoCtrlMode = AppGameData::PhotoCtrlMode::Move;
        CommonFunc::changeScene("Photo");
        break;
    case SelectScene::None: break;
    }
}

void myHomeClothes::OnSeriesBtn() {
    playSE("tap");
    isActiveSeriesFlag = !isActiveSeriesFlag;
    setSeriesList(isActiveSeriesFlag);
}

// The avatar and the previews

void myHomeClothes::OnAvatarTap() {
    playSE("tap");
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
    AvaPrevPopupCloth->setActiveState(true);
    // Hides the figure on this screen while its preview is up. Both popups were spawned with the
    // same method bound to true, which shows it again.
    AvatarPopupCloseAction(false);
    scaling_->SetPopupSelf(AvaPrevPopupCloth);
    scaling_->ChangeScalingState(ScalingStateEnum::Zoomable);
}

// With true it also ends zooming and the matching state, so closing either preview leaves no
// scaling behind. The handles are tested because the figure exists only once a view has been
// built.
void myHomeClothes::AvatarPopupCloseAction(bool shown) {
    if (avatar) avatar->node().setActive(shown);
    if (shown && scaling_) {
        scaling_->ChangeScalingState(ScalingStateEnum::Disable);
        scaling_->SetIsMatching(false);
    }
}

void myHomeClothes::OnMatchingBtn() {
    if (!partnerWearAvatar) return;
    playSE("tap");
    AvaPrevPopupCloth->setInfo(store().m_user, wearAvatar);
    AvaPrevPopupProfMatching->setInfo(partnerStatus, *partnerWearAvatar);
    // As Husband the player is passed first; with any other part the partner is.
    if (part == PartEnum::Husband) {
        AvatarPreview::PopupBase::openMatching(*AvaPrevPopupCloth, *AvaPrevPopupProfMatching);
    } else {
        AvatarPreview::PopupBase::openMatching(*AvaPrevPopupProfMatching, *AvaPrevPopupCloth);
    }
    scaling_->SetIsMatching(true);
    scaling_->ChangeScalingState(ScalingStateEnum::Zoomable);
    AvatarPopupCloseAction(false);
}

// Leaving

void myHomeClothes::OnFarm() {
    leave(SelectScene::MyFarm, OutfitEditing::isUnchanged(wearAvatar, wearAvatarInit));
}

void myHomeClothes::OnFriend() {
    leave(SelectScene::Friend, OutfitEditing::isUnchanged(wearAvatar, wearAvatarInit));
}

void myHomeClothes::OnGacha() {
    // Patterns count here too: a change of patterns alone must not be dropped without a word.
    leave(SelectScene::Gacha, OutfitEditing::isUnchanged(wearAvatar, wearAvatarInit));
}

void myHomeClothes::OnPhoto() {
    leave(SelectScene::Photo, OutfitEditing::isUnchanged(wearAvatar, wearAvatarInit));
}

// An unchanged outfit leaves at once. Otherwise the confirm popup is given the destination, and
// its No button leaves without saving.
void myHomeClothes::leave(SelectScene scene, bool unchanged) {
    playSE("tap");
    // Only the way to the farm forgets the dress-up screen; a save on the way keeps it.
    if (unchanged) {
        if (scene == SelectScene::MyFarm) game().m_homeKind = HomeKind::None;
        return leaveTo(scene);
    }
    myClothesConfirm->setActive(true);
    myClothesConfirm->setInfo(scene);
    myClothesConfirm->Rise();
    myClothesConfirm->ChangeNoBtnFunc(bind([this, scene] {
        if (scene == SelectScene::Gacha || scene == SelectScene::Photo) myClothesConfirm->Hide();
        if (scene == SelectScene::MyFarm) game().m_homeKind = HomeKind::None;
        leaveTo(scene);
    }));
}

void myHomeClothes::onStep() {
    if (!tutoCursor) return;
    // Worked out anew at every step: the arrow shows while tutoCloth is set and the outfit preview
    // does not cover the screen.
    tutoCursor->setActive(tutoCloth && AvaPrevPopupCloth && !AvaPrevPopupCloth->isShown());
}

} // namespace grelo
