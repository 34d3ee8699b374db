/*
 * Builds the player's room, fills it from the server's reply and turns touches into camera moves
 * or ways to other screens. `open` lays out the view with its reply-dependent parts hidden and
 * sends the request; `getRequestMyRoom` stores the answer in the shared app and user data, from
 * which `setInfo` shows or hides those parts. Gestures stay off from `open` or `reload` until that
 * reply, and `setTouch` refuses them while there is no view. The room adjusts the main camera
 * while open, so `leaveFor` runs `close` before it shows another home screen.
 */
#include "game/home/room/my_home_room.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/core/dates.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/notices.h"
#include "game/home/campaign/serial_list_window.h"
#include "game/home/home_screen.h"
#include "game/home/room/my_home_tv.h"
#include "game/menu/short_menu_func.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/touch_checker.h"

namespace grelo {
namespace {

/// The room picture's size, which sets how far a swipe may pan.
constexpr Vec2 roomSize{1280, 720};
/// The main camera shows the room this much nearer than the rest of the screen.
constexpr float zoom = 4.0f / 3.0f;

struct TvSpot {
    Vec2 offset;
    Vec2 size;
};
/// Fractions of the room picture: the television stands elsewhere in the two rooms.
constexpr TvSpot manTv{{0.4436f, 0.4312f}, {0.1514f, 0.177f}};
constexpr TvSpot womanTv{{0.4718f, 0.45f}, {0.1185f, 0.1395f}};

/// The avatar stands in front of the cabinet, right of the television and clear of the banner board, in world units.
constexpr Vec2 avatarSize{280, 315};
constexpr Vec2 avatarFeet{258, -205};

using AppFunc::player;

// Any value other than `Man` gets the second room picture and the woman's television spot, so the
// two stay matched.
bool isMan() {
    return player().sex == SexEnum::Man;
}

Camera& camera() {
    return MainCamera::GetMainCamera();
}

} // namespace

// The touch checker sits on the component's own node, not in the `GUI` group, so it outlives the
// view that `close` destroys and serves the next `open`.
myHomeRoom::myHomeRoom(HomeScreen& home) : home_(home), touchChecker(node().add<TouchChecker>()) {
    touchChecker->enable = false;
    touchChecker->onTapped = bind(&myHomeRoom::Tapped);
    touchChecker->onSwiped = bind(&myHomeRoom::Swiped);
}

void myHomeRoom::onDestroy() {
    close();
}

Rect myHomeRoom::roomRect() {
    return Rect::around({0, 0}, roomSize);
}

// Scales the fractions by the room's size and adds its corner. For the man's room x is -640 +
// 0.4436 * 1280, about -72.2, and the width is 0.1514 * 1280, about 193.8.
Rect myHomeRoom::tvRect(bool man) {
    const TvSpot& spot = man ? manTv : womanTv;
    const Rect room = roomRect();
    return {room.x + spot.offset.x * room.width, room.y + spot.offset.y * room.height, spot.size.x * room.width,
            spot.size.y * room.height};
}

// Keeps the camera half a visible area away from the room's edges. With 960 x 540 visible, x stays
// within ±160 and y within ±90, so a wish for (300, 0) becomes (160, 0).
Vec2 myHomeRoom::clampCamera(Vec2 wanted, Vec2 visible) {
    const Rect room = roomRect();
    const Vec2 half = visible * 0.5f;
    Vec2 place = wanted;
    // Where the visible area is larger than the room, the right and top edges win.
    if (place.x - half.x < room.x) place.x = room.x + half.x;
    // With 1400 visible and x at 0, the left test moves it to 60 and this one then to -60, so the
    // spare 120 units all lie beyond the left edge.
    if (place.x + half.x > room.x + room.width) place.x = room.x + room.width - half.x;
    if (place.y - half.y < room.y) place.y = room.y + half.y;
    if (place.y + half.y > room.y + room.height) place.y = room.y + room.height - half.y;
    return place;
}

void myHomeRoom::open() {
    // Opening twice must not leave two views on the node; this also turns gestures off until the
    // new reply.
    close();
    AppFunc::getGameData().m_naviKind = NaviKind::MyRoom;
    view_ = View(node()).group("GUI");

    const View world = view_.group("room");
    background = world.picture("background", isMan() ? "room_bg_0" : "room_bg_1")
                     .at(0.5f, 0.5f)
                     .depth(10)
                     .layer(LayerName::Default);
    const Rect tv = tvRect(isMan());
    auto& tvSpot = world.touchArea("bgTvBtn", tv).depth(9).layer(LayerName::Default);
    // Press and release are bound apart because `OnTvUp` compares the camera's place with the one
    // `OnTvDown` noted.
    tvSpot.SetOnMouseFunc({.onDown = bind(&myHomeRoom::OnTvDown), .onUpAsButton = bind(&myHomeRoom::OnTvUp)});
    auto& avatar = world.picture("avatarUser", "Image/null")
                       .sized(avatarSize)
                       .atPoint(avatarFeet, Anchor::LowerCenter)
                       .depth(9)
                       .layer(LayerName::Default);
    avatar.setUserAvatarTexture(player().id, plainPictureVersion(), TextureSizeKind::M, player().sex);

    const View gui = view_.group("buttons");
    gui.node().SetLayerRecursively(LayerName::GUI);
    buildButtons(gui);
    buildBanner(gui);

    // A screen height of 720 gives 360 / (4/3) = 270, so 540 world units of the room's 720 are
    // visible and the rest is reached by swiping.
    camera().halfHeight = screenGeometry().m_screen_height * 0.5f / zoom;
    camera().node().position = {0, 0, camera().node().position.z};
    ShortMenuFunc::setShortMenuActive(true);
    // Sent last, since the reply's handler works on the widgets built above.
    fetchRoom();
}

// May be called with nothing open: the camera is handed back only if there was a view to destroy.
void myHomeRoom::close() {
    if (view_) {
        view_.node().destroy();
        MainCamera::setUpdate();
    }
    view_ = {};
    if (touchChecker) touchChecker->enable = false;
}

// The buttons are chained: each one in the top row takes its place from its left neighbour, so
// moving or resizing one shifts those after it.
void myHomeRoom::buildButtons(const View& gui) {
    const auto sign = [&](const char* name, const char* picture, void (myHomeRoom::*action)()) -> GUI3DTextureBase& {
        return gui.button(name, picture, bind(action)).sound("tap");
    };
    auto& profileBtn = sign("profileBtn", "button_room_profile", &myHomeRoom::OnProfile).at(0, 1, Anchor::UpperLeft);
    auto& warehouseBtn = sign("warehouseBtn", "button_room_ware", &myHomeRoom::OnWarehouse).rightOf(profileBtn);
    auto& clothesBtn = sign("clothesBtn", "button_room_clothes", &myHomeRoom::OnClothes).rightOf(warehouseBtn);
    auto& rankingBtn = sign("rankingBtn", "button_room_ranking", &myHomeRoom::OnRanking).rightOf(clothesBtn);
    sign("interiorBtn", "button_353", &myHomeRoom::OnInterior).rightOf(rankingBtn);

    auto& farmBtn = sign("farmBtn", "button_160", &myHomeRoom::OnFarm).at(1, 1, Anchor::UpperRight);
    sign("marriageBtn", "button_room_friend", &myHomeRoom::OnMarriage).on(farmBtn, 0, 1, Anchor::UpperRight);

    auto& icon = gui.picture("warehouseIcon", "icon_014").on(warehouseBtn, 0, 0);
    // Moved by a third of its own size from the button's corner, and hidden until `setInfo` knows
    // whether a present has come.
    icon.moved(icon.width() / 3, icon.height() / 3).depth(-0.01f).hidden();
    warehouseIcon = icon;
}

void myHomeRoom::buildBanner(const View& gui) {
    tutor = gui.picture("tutor", "parts_083").at(0, 0.1f, Anchor::LowerLeft).onTap(bind(&myHomeRoom::OnBanner));
    board = gui.picture("board", "room_board").rightOf(*tutor).onTap(bind(&myHomeRoom::OnBanner));
    // Turns aligned centres into aligned bottom edges: a board 200 high beside a tutor 120 high
    // goes up by 40.
    board->node().moveBy({0, board->height() / 2 - tutor->height() / 2});
    comment = gui.text("comment", "", 38)
                  .on(*board, 0.5132f, 0.5757f)
                  .aligned(TextAlignment::Left)
                  .wrapped(0.82f * board->width())
                  .fitted(0.82f * board->width(), 0.8f * board->height());
    serialCode = gui.button("serialCode", "button_244", bind(&myHomeRoom::OnSerial)).above(*tutor).sound("tap");
    // The same idea sideways, for the left edges: a button 180 wide above a tutor 140 wide moves
    // right by 20.
    serialCode->node().moveBy({serialCode->width() / 2 - tutor->width() / 2, 0});
    // Shown by what the room's reply says.
    tutor->hide();
    board->hide();
    comment->hide();
    serialCode->hide();
}

void myHomeRoom::setInfo() {
    // A reply may come after the room was closed, when the widgets used below are gone.
    if (!view_) return;
    warehouseIcon->show(!player().lastPresentDttm.empty());
    serialCode->show(appManager().serialCodeFlag && !player().getTutorialFlg());

    const auto& banners = appManager().bannerInfoList;
    const bool any = !banners.empty();
    tutor->show(any);
    board->show(any);
    comment->show(any);
    // The board shows the first banner's text; the test also keeps `front` from being called on an
    // empty list.
    if (any) comment->ChangeText(banners.front().text);
}

void myHomeRoom::fetchRoom() {
    command("user.myroom", {{"invit", "126"}})
        .whenRefused([] { appManager().isActiveFarmMask(false); })
        .otherwise(T::_("myHomeRoom#1072"), goTo("Title"))
        .send(bind(&myHomeRoom::getRequestMyRoom));
}

// Keeps the built view and refreshes its contents; the reply turns gestures on again.
void myHomeRoom::reload() {
    setTouch(false);
    fetchRoom();
}

void myHomeRoom::getRequestMyRoom(const Json& reply) {
    // A reply without `present` leaves the user's present status as it was. This has to precede
    // `setInfo`, which reads it for the warehouse icon.
    if (const Json present = reply["present"]) setPresentStatus(AppFunc::getUserData().m_user, present);
    auto& root = appManager();
    root.bannerInfoList.clear();
    setBannerInfo(root.bannerInfoList, reply["banner"]);
    root.serialCodeFlag = reply["serial"].asBool(false);
    // Reset first, so that a reply without `sns` doesn't leave the previous values standing.
    root.snsInfo = {};
    if (const Json sns = reply["sns"]) setSNSInfo(root.snsInfo, sns);
    setInfo();

    // A reference into the shared game data: setting it to -1 below uses up the request itself,
    // whether or not the banner was found, so a later reload doesn't open it again.
    int& wanted = AppFunc::getGameData().m_roomBannerId;
    if (wanted != -1 && std::ranges::find(root.bannerInfoList, wanted, &BannerInfo::id) != root.bannerInfoList.end()) {
        ShortMenuFunc::setBanner(wanted, true);
    }
    wanted = -1;

    setTouch(true);
    root.loadMaskActive(false);
}

void myHomeRoom::setTouch(bool enabled) {
    // The test of the view matters when a reply arrives after `close`: gestures then stay off
    // although the handler asks for them.
    if (touchChecker) touchChecker->enable = enabled && view_;
}

// The order matters: the room must give back the camera before the next screen is shown. `show` is
// a member of this component, which stays alive when its view goes.
void myHomeRoom::leaveFor(void (myHomeRoom::*show)()) {
    CommonFunc::loadScreenIndicator(true);
    close();
    (this->*show)();
}

void myHomeRoom::OnProfile() {
    leaveFor(&myHomeRoom::showProfile);
}

void myHomeRoom::showProfile() {
    SelectionState& selection = AppFunc::getGameData();
    // The profile shows whichever user is selected, so the player has to be selected before it
    // opens; otherwise the last user looked at would appear.
    selection.m_selectUserId = player().id;
    selection.m_homeKind = HomeKind::Profile;
    selection.m_profileKind = ProfileKind::None;
    home_.showProfile();
}

void myHomeRoom::OnWarehouse() {
    leaveFor(&myHomeRoom::showWarehouse);
}

void myHomeRoom::showWarehouse() {
    SelectionState& selection = AppFunc::getGameData();
    selection.m_homeKind = HomeKind::Warehouse;
    selection.m_warehouseKind = WarehouseKind::Crop;
    home_.showWarehouse(WarehouseKind::Crop);
}

void myHomeRoom::OnClothes() {
    leaveFor(&myHomeRoom::showClothes);
}

void myHomeRoom::showClothes() {
    SelectionState& selection = AppFunc::getGameData();
    selection.m_homeKind = HomeKind::Clothes;
    selection.m_clothesKind = AvatarCategoryEnum::None;
    home_.showClothes();
}

// Unlike the exits through `leaveFor`, this and the next three handlers don't close the room
// themselves; `onDestroy` does so when the component goes.
void myHomeRoom::OnRanking() {
    CommonFunc::loadScreenIndicator(true);
    goToRankings();
}

void myHomeRoom::OnInterior() {
    CommonFunc::loadScreenIndicator(true);
    goToInteriorEditor();
}

void myHomeRoom::OnFarm() {
    CommonFunc::loadScreenIndicator(true);
    goToOwnFarm(FarmType::Single);
}

void myHomeRoom::OnMarriage() {
    CommonFunc::loadScreenIndicator(true);
    goToFriendList();
}

void myHomeRoom::OnBanner() {
    // -1 asks for no particular banner, the same value that `m_roomBannerId` holds when none is
    // wanted.
    ShortMenuFunc::setBanner(-1, true);
}

void myHomeRoom::OnTvDown() {
    const Vec3 eye = camera().node().position;
    tvPressedAt_ = {eye.x, eye.y};
}

/// The room follows the finger, so a swipe that began on the television also ends there: only a finger that did not
/// pan the room turns it on.
void myHomeRoom::OnTvUp() {
    const Vec3 eye = camera().node().position;
    // A drift of up to 1 world unit on either axis still counts as a tap: 0.6 turns the television
    // on, 3 is a pan.
    if (std::abs(eye.x - tvPressedAt_.x) > 1 || std::abs(eye.y - tvPressedAt_.y) > 1) return;
    playSE("tap");
    OnTv();
}

void myHomeRoom::OnTv() {
    // Gestures stop before the request goes out and are still off when the television's window
    // opens over the room.
    setTouch(false);
    command("weather.forecast")
        .otherwise(T::_("myHomeRoom#1192"),
                   [] {
                       AppFunc::getGameData().m_selectUserId = player().id;
                       CommonFunc::changeScene("myHome");
                   })
        .send(bind(&myHomeRoom::getRequestWeatherForecast));
}

// Keeps the days in the reply's order; an empty list still opens the window, with no days in it.
void myHomeRoom::getRequestWeatherForecast(const Json& reply) {
    std::vector<WeatherEnum> days;
    for (const Json& day : reply["weather"]) days.push_back(day.asEnum<WeatherEnum>());
    home_.windows.tv->show(days);
}

void myHomeRoom::OnSerial() {
    setTouch(false);
    command("serial.list")
        .whenRefused(bindTo(*this, [this] { home_.serialInfoList.clear(); }))
        .otherwise(T::_("myHomeRoom#1132"), bind(&myHomeRoom::reload))
        .send(bind(&myHomeRoom::getRequestSerialList));
}

void myHomeRoom::getRequestSerialList(const Json& reply) {
    // Emptied before filling, so that campaigns of an earlier reply don't mix with the new ones.
    home_.serialInfoList.clear();
    setSerialCampaign(home_.serialInfoList, reply["list"]);
    home_.windows.serialList->show(bind(&myHomeRoom::closeSerialList));
}

// Gestures return with the reply to `reload`, which also brings the code button and the warehouse
// icon up to date.
void myHomeRoom::closeSerialList() {
    ShortMenuFunc::setShortMenuActive(true);
    reload();
}

void myHomeRoom::Tapped() {
    Node& eye = camera().node();
    // Only x and y return to the centre; z keeps the camera's distance.
    eye.position = {0, 0, eye.position.z};
}

// Moves the camera against the finger so that the picture follows it. With a screen height of 720
// and a `halfHeight` of 270, a unit takes 360 / 270 = 1.33 points, so a drag of 40 points to the
// right moves the camera 30 units to the left.
void myHomeRoom::Swiped() {
    if (TouchChecker::isOut(touchChecker->touchPos())) return;
    Camera& eye = camera();
    const Vec2 step = touchChecker->touchPos() - touchChecker->prevTouchPos;
    const float pointsPerUnit = screenGeometry().m_screen_height * 0.5f / eye.halfHeight;
    const Vec2 wanted = Vec2(eye.node().position.x, eye.node().position.y) - step / pointsPerUnit;
    // The difference of two opposite viewport corners is the visible size in world units, wherever
    // the camera stands.
    const Vec2 visible = eye.viewportToWorld({1, 1}) - eye.viewportToWorld({0, 0});
    // The shape of the design rectangle, not of the window.
    const Vec2 design = screenGeometry().m_screenRect.size();
    // The smaller ratio fits the design's shape into the visible area. For a design of 1280 x 720
    // and 1200 x 540 visible, it is 0.75, giving 960 x 540; x may then pan ±160 instead of the ±40
    // that the full width would leave.
    const float scale = std::min(visible.x / design.x, visible.y / design.y);
    const Vec2 place = clampCamera(wanted, design * scale);
    eye.node().position = {place.x, place.y, eye.node().position.z};
}

} // namespace grelo
