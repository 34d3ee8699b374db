/*
 * Draws a furnished room and the item that the editor has in hand. Activating it builds the view
 * with empty holders, then load() asks for the placements, fetches their pictures, draws them, and
 * reads the player's stock before the room counts as ready. Placed items sit in one holder for
 * each slot, while the item in hand uses a separate holder for its kind further forward, so the
 * two can be shown and hidden independently. Hidden touch markers over the slots report taps to
 * the GUI, and the host's screen and the editor's bars take turns through setBtn. The user ids
 * must be set before activation, because they decide whose room is requested.
 */
#include "game/couple/interior/interior_manager.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/core/define_names.h"
#include "game/core/layers.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_gui.h"
#include "game/couple/interior/interior_item_select.h"
#include "game/couple/interior/interior_save_confirm.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/net/download/download_controller.h"
#include "game/ui/animation_loader.h"
#include "game/ui/item_animations.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum InteriorCategory;
using InteriorRoom::ROW_SLOTS;

/// Back to front: the room's picture, its items, the item in hand, the covers, the hand's touch area, the veil.
constexpr float backgroundZ = 300;
constexpr float placeZ = 290;
// A smaller z is nearer the viewer. The selection frame is drawn 0.0001 in front of this depth so
// that it lies on top of the item in hand.
constexpr float editZ = 270;
constexpr float curtainZ = 200;
// The item's own touch area sits exactly here and the room-wide scroll area 0.0001 behind it, so
// where they overlap the item's area comes first.
constexpr float touchZ = 150;
constexpr float veilZ = 100;
/// Item pictures are drawn at three quarters of the room's scale.
constexpr float itemScale = 0.75f;
/// The avatar plate, in fractions of the room, and how much larger the figure stands on it.
constexpr Vec2 avatarShare{0.176f, 0.3475f};
constexpr float avatarGrow = 2.3f;
/// Our figure pictures fill their frame nearly edge to edge, so each figure stands on its place's foot at this share
/// of the place: the couple room's chat bubbles beside the figures then stay clear of their heads.
constexpr float figureShare = 0.8f;

// The kinds that own holders. Avatar is left out because its pictures live in figures_, so loops
// over this list must treat the avatars separately.
constexpr InteriorCategory drawnKinds[] = {Frame, WallPattern, FloorPattern, Ceiling, Floor, Wall};

/// The last reply's time in digits, which names the avatar pictures' version.
std::string avatarVersion() {
    // Only separators are dropped, so a time part of 06:07:08 becomes 060708. The name changes
    // with the server's time, not with the device's clock.
    std::string stamp = serverClock().m_serverRequestDttm();
    std::erase_if(stamp, [](char c) { return c == ':' || c == ' ' || c == '-'; });
    return stamp;
}

/// After a failed load or save every host leads to the player's own room in the interior scene.
void toOwnInterior() {
    // The user is chosen before the scene changes, since ownerId() falls back on this value when
    // no single owner has been set.
    AppFunc::getGameData().m_selectUserId = AppFunc::player().id;
    CommonFunc::changeScene("Interior");
}

} // namespace

// The new room stays inactive and loads nothing until the caller has used setInfo and then
// setActive(true).
InteriorManager& InteriorManager::Instantiate(Node& parent, InteriorScene scene) {
    return parent.spawn<InteriorManager>("InteriorManager", scene);
}

// A room made with scene None belongs to the player, but the server is still asked for it under
// the BBSReply scene. The three panels are children of this node and not of view_, so they outlive
// each rebuild of the view.
InteriorManager::InteriorManager(InteriorScene scene)
    : m_interiorCallScene(scene), m_interiorViewScene(scene == InteriorScene::None ? InteriorScene::BBSReply : scene) {
    interiorGUI_ = node().spawn<InteriorGUI>("InteriorGUI", *this);
    interiorItemSelect_ = node().spawn<InteriorItemSelect>("InteriorItemSelect", *this);
    interiorSaveConfirm_ = node().spawn<InteriorSaveConfirm>("InteriorSaveConfirm", *this);
    node().setActive(false);
}

// The load runs as a task that uses this object's members, so it has to end with the object.
void InteriorManager::onDestroy() {
    loading_.stop();
}

// Ids of -1 mark the couple places as unused: InitView then skips the avatar setup, and isOwnRoom
// cannot match them to a real player. The avatar in place 0 is kept hidden.
void InteriorManager::setInfo(int userId, SexEnum sex, bool editFlag) {
    m_userId0 = userId;
    m_userId1 = m_userId2 = -1;
    sexes_[0] = sex;
    userActive_[0] = false;
    m_editFlag = editFlag;
    selectTab = Frame;
}

// May be called before or after the view exists. Without a view it only stores the values, and
// InitView calls it again with them once the avatar places are built.
void InteriorManager::setInfo(int userId1, SexEnum sex1, bool active1, int userId2, SexEnum sex2, bool active2,
                              bool editFlag) {
    m_userId0 = -1;
    m_userId1 = userId1;
    m_userId2 = userId2;
    sexes_[1] = sex1;
    sexes_[2] = sex2;
    userActive_[1] = active1;
    userActive_[2] = active2;
    m_editFlag = editFlag;
    if (view_) {
        for (const int i : {1, 2}) {
            // An avatar needs both the active flag and an id above 0 to be shown. Its picture is
            // requested for any id above 0, even while the place is inactive.
            const int user = i == 1 ? m_userId1 : m_userId2;
            if (!userObjs[i]) continue;
            userObjs[i]->show(userActive_[i] && user > 0);
            if (user > 0) figures_[i]->setUserAvatarTexture(user, avatarVersion(), TextureSizeKind::M, sexes_[i]);
        }
    }
}

bool InteriorManager::isOwnRoom() const {
    const int own = AppFunc::player().id;
    if (m_interiorCallScene == InteriorScene::None) return true;
    return own == m_userId0 || own == m_userId1 || own == m_userId2;
}

// Picks the user whose room is requested. Scene None means the player; a LivingChat view means the
// first of the couple, or the player if that id is unset; other views use the single owner, then
// the selected user. For example, a couple room with first id 41 asks for 41, but after
// setViewScene to another scene m_userId0 is still -1 and the selected user is asked for instead.
int InteriorManager::ownerId() const {
    if (m_interiorCallScene == InteriorScene::None || m_interiorViewScene == InteriorScene::LivingChat) {
        return m_interiorCallScene == InteriorScene::None ? AppFunc::player().id
                                                          : (m_userId1 > 0 ? m_userId1 : AppFunc::player().id);
    }
    return m_userId0 > 0 ? m_userId0 : AppFunc::getGameData().m_selectUserId;
}

// The old view goes first in both directions, so calling this with true twice rebuilds from
// nothing. The load is stopped before the nodes are destroyed because it draws into them, and the
// markers are dropped because they refer to areas inside that view. The new load starts only after
// InitView has made the holders it fills.
void InteriorManager::setActive(bool isActive) {
    loading_.stop();
    markers_.clear();
    interiorGUI_->setActive(false);
    if (view_) view_.node().destroy();
    view_ = {};
    node().setActive(isActive);
    if (!isActive) return;
    InitView();
    restart();
}

// Builds everything that setActive(false) later destroys together with view_. Items are not drawn
// here; load() does that once their pictures have arrived.
void InteriorManager::InitView() {
    const View root(node());
    view_ = root.group("GUI");
    view_.node().layer = LayerName::Interior;
    const View room = view_;
    background = room.picture("background", "interia_init_bg").sized(room.size()).at(0.5f, 0.5f).depth(backgroundZ);
    background->layer(LayerName::Interior);
    // The room is centred on the origin, so the wall band hangs from yMax and the floor band rises
    // from y. In a room 1000 high with a wall share of 0.6, the wall cover would be 600 high with
    // its middle at 500 - 300 = 200.
    const Rect box = roomRect();
    const float wallH = box.height * InteriorRoom::WALL_SHARE;
    const float floorH = box.height * InteriorRoom::FLOOR_SHARE;
    curtainWall_ = room.picture("CurtainDefault3DWall", "black_alpha")
                       .sized(box.width, wallH)
                       .atPoint({0, box.yMax() - wallH / 2})
                       .depth(curtainZ)
                       .hidden();
    curtainFloor_ = room.picture("CurtainDefault3DFloor", "black_alpha")
                        .sized(box.width, floorH)
                        .atPoint({0, box.y + floorH / 2})
                        .depth(curtainZ)
                        .hidden();
    // The veil is 5 percent larger than the room so that no strip of it shows at the borders.
    curtainWhite_ = room.picture("interiorManagerCurtainWhite", "parts_163")
                        .sized(box.size() * 1.05f)
                        .atPoint({0, 0})
                        .depth(veilZ)
                        .hidden();
    buildPlaces(room);

    // The avatars stand on the room's floor edge; the couple's two to either side.
    const Vec2 plate = Vec2(box.width * avatarShare.x, box.height * avatarShare.y) * avatarGrow;
    // Place 0 stands in the middle, 1 on the positive side and 2 on the negative. In a room 1000
    // wide the plate is 404.8 wide, so the shift is 500 - 404.8 / 2.7, about 350 either way.
    for (int i = 0; i < InteriorRoom::USER_MAX_NUM; ++i) {
        const float shift = i == 0 ? 0.0f : (box.width / 2 - plate.x / 2.7f) * (i == 1 ? 1.0f : -1.0f);
        userObjs[i] = room.picture("userObjs_" + std::to_string(i), "null")
                          .sized(plate)
                          .atPoint({shift, box.y + plate.y / 2})
                          .depth(placeZ - InteriorRoom::calcDepth(Avatar, 0))
                          .tagged(i)
                          .hidden();
        // The smaller figure is lowered inside its plate until their feet meet. For a plate 800
        // high the figure is 640 high and moves by (640 - 800) / 2 = -80, which puts its foot at
        // -80 - 320 = -400, the plate's own foot.
        const Vec2 figure = plate * figureShare;
        figures_[i] = View(userObjs[i]->node(), Rect::around({0, 0}, plate))
                          .picture("figure", "null")
                          .sized(figure)
                          .atPoint({0, (figure.y - plate.y) / 2});
    }
    // Repeats a setInfo that came before the view existed, now that there are places to fill.
    if (m_userId1 > 0 || m_userId2 > 0)
        setInfo(m_userId1, sexes_[1], userActive_[1], m_userId2, sexes_[2], userActive_[2], m_editFlag);

    editSelectBG_ = room.frame("parentEditSelectBG", "parts_023_select", box).depth(editZ - 0.0001f).hidden();
    interiorMoveScrollObj = room.touchArea("interiorMoveScrollObj", box).depth(touchZ + 0.0001f).hidden();
    interiorMoveCollisionObj = room.touchArea("interiorMoveCollisionObj", box).depth(touchZ).hidden();
    interiorGUI_->wireHand(*interiorMoveCollisionObj, *interiorMoveScrollObj);
    buildMarkers(room);
    // Runs after all the parts are built, so that nodes made by the helpers above land on the
    // room's layer too.
    view_.node().SetLayerRecursively(LayerName::Interior);
    interiorGUI_->setActive(true);
    // The bars' state is remembered across rebuilds, so a host that hid them earlier gets its veil
    // back.
    setCurtainWhiteRender(!barsShown_);
}

// Makes the empty holders that setObjAnimation fills later. Row holders are anchored at the left
// edge of their slot, ceiling and wall at the top of the room and floor at the bottom; the frame
// and the patterns are anchored at their middle.
void InteriorManager::buildPlaces(const View& room) {
    const Rect box = roomRect();
    Node& parent = room.node().addChild("parentViewObject");
    const auto make = [&](Vec2 at, InteriorCategory kind, int slot, const std::string& name) {
        AnimControl& holder =
            CommonFunc::createInteriorObject({0, 0, 0}, {0, 0}, 0, itemScale, parent, name, LayerName::Interior);
        holder.node().position = {at.x, at.y, placeZ - InteriorRoom::calcDepth(kind, slot)};
        return Handle<AnimControl>(holder);
    };
    const float wallMiddle = box.yMax() - box.height * InteriorRoom::WALL_SHARE / 2;
    const float floorMiddle = box.y + box.height * InteriorRoom::FLOOR_SHARE / 2;
    frameObj = make({0, 0}, Frame, 0, "frameObj");
    wallPatternObj = make({0, wallMiddle}, WallPattern, 0, "wallPatternObj");
    floorPatternObj = make({0, floorMiddle}, FloorPattern, 0, "floorPatternObj");
    for (int i = 0; i < ROW_SLOTS; ++i) {
        // If a row had 10 slots in a room 1000 wide, slot 3 would start at -500 + 3 * 100 = -200.
        const float x = box.x + static_cast<float>(i) * box.width / ROW_SLOTS;
        const std::string n = std::to_string(i);
        ceilingObjs[i] = make({x, box.yMax()}, Ceiling, i, "ceilingObjs_" + n);
        wallObjs[i] = make({x, box.yMax()}, Wall, i, "wallObjs_" + n);
        floorObjs[i] = make({x, box.y}, Floor, i, "floorObjs_" + n);
    }
    // One holder for each kind is enough here, since a single item is in hand at a time. Row
    // holders start at slot 0 and are moved sideways by setSelectInteriorView.
    Node& edits = room.node().addChild("parentEditObject");
    const auto makeEdit = [&](Vec2 at, const std::string& name) {
        AnimControl& holder =
            CommonFunc::createInteriorObject({0, 0, 0}, {0, 0}, 0, itemScale, edits, name, LayerName::Interior);
        holder.node().position = {at.x, at.y, editZ};
        return Handle<AnimControl>(holder);
    };
    frameEditObj = makeEdit({0, 0}, "frameEditObj");
    wallPatternEditObj = makeEdit({0, wallMiddle}, "wallPatternEditObj");
    floorPatternEditObj = makeEdit({0, floorMiddle}, "floorPatternEditObj");
    ceilingEditObj = makeEdit({box.x, box.yMax()}, "ceilingEditObj");
    wallEditObj = makeEdit({box.x, box.yMax()}, "wallEditObj");
    floorEditObj = makeEdit({box.x, box.y}, "floorEditObj");
}

// Lays one hidden touch area over each slot. The row areas of ceiling, wall and floor all span the
// room's full height and overlap, which works because setTouchKindActive shows the areas of one
// kind at a time.
void InteriorManager::buildMarkers(const View& room) {
    const Rect box = roomRect();
    const View parent = room.group("parentInstall");
    const auto add = [&](InteriorCategory kind, int slot, const std::string& name, Rect area) {
        auto& marker = parent
                           .touchArea(name, area, bind([this, kind, slot] {
                                          // The marker is looked up at the moment of the tap,
                                          // because baseIdx changes with the placements. It names
                                          // the slot where the item begins, which may lie left of
                                          // the tapped one.
                                          for (const Marker& m : markers_) {
                                              if (m.category == kind && m.idx == slot) onMarker(kind, m.baseIdx);
                                          }
                                      }))
                           .depth(250 - InteriorRoom::calcDepth(kind, slot))
                           .sound("tap")
                           .hidden();
        markers_.push_back({marker, kind, slot, slot});
    };
    const float wallH = box.height * InteriorRoom::WALL_SHARE;
    const float floorH = box.height * InteriorRoom::FLOOR_SHARE;
    add(Frame, 0, "frameInstallRangeObject", box);
    add(WallPattern, 0, "wallPatternInstallRangeObject", {box.x, box.yMax() - wallH, box.width, wallH});
    add(FloorPattern, 0, "floorPatternInstallRangeObject", {box.x, box.y, box.width, floorH});
    const float slotW = box.width / ROW_SLOTS;
    for (const auto& [kind, name] :
         {std::pair{Ceiling, "ceilingInstallRangeObjectS_"}, std::pair{Wall, "wallInstallRangeObjectS_"},
          std::pair{Floor, "floorInstallRangeObjectS_"}}) {
        for (int i = 0; i < ROW_SLOTS; ++i) {
            add(kind, i, name + std::to_string(i), {box.x + slotW * static_cast<float>(i), box.y, slotW, box.height});
        }
    }
}

void InteriorManager::onMarker(InteriorCategory kind, int slot) {
    interiorGUI_->OnInteriorTouch(kind, slot);
}

Rect InteriorManager::roomRect() const {
    // View needs a mutable node, but only its size is read here, so the method can stay const.
    return Rect::around({0, 0}, View(const_cast<Node&>(node())).size());
}

void InteriorManager::setBtn(bool isActive) {
    // Kept so that InitView and refreshWhiteVeils can work out the veil's state later without the
    // host's help.
    barsShown_ = isActive;
    interiorGUI_->node().setActive(isActive);
    setCurtainWhiteRender(!isActive);
}

void InteriorManager::setCurtainWhiteRender(bool isActive) {
    if (!curtainWhite_) return;
    // The veil needs three things together: the caller's wish, a viewFlag other than 0 and a host
    // scene other than None.
    const bool allowed = AppFunc::getGameData().m_interiorWhiteBGSetting.viewFlag != 0;
    curtainWhite_->show(isActive && allowed && m_interiorCallScene != InteriorScene::None);
}

void InteriorManager::refreshWhiteVeils() {
    // The lambda receives itself as an argument because a lambda cannot call itself by name while
    // it is being defined.
    const auto visit = [](const auto& self, const Node& node) -> void {
        if (InteriorManager* room = node.get<InteriorManager>()) room->setCurtainWhiteRender(!room->barsShown_);
        for (const auto& child : node.children()) self(self, *child);
    };
    visit(visit, world().scene());
}

void InteriorManager::setEndBtn() {
    if (interiorGUI_->isEditing()) interiorGUI_->OnMainBack();
}

void InteriorManager::setGUIBBSFunc(Action action) {
    interiorGUI_->replaceBBSAction(std::move(action));
}

void InteriorManager::setGUILivingFunc(Action action) {
    interiorGUI_->replaceLivingAction(std::move(action));
}

void InteriorManager::setInteriorUpdate() {
    // A stopped room waits for its error's button, which leaves the host: a second load would only refuse again.
    if (!view_ || scene == Scene::Stop) return;
    // The load under way is not cut short, since the reply on the wire belongs to this room and its refusal must
    // show; the load starts over once that reply is in.
    if (scene == Scene::Loading) {
        // load() looks at this flag before fetching the pictures, before drawing and at the end of
        // its loop.
        reloadAsked_ = true;
        return;
    }
    restart();
}

// Stopping the old task first keeps two loads from drawing into the same holders. The scene leaves
// Update here, so isReady() is false until the new load has finished.
void InteriorManager::restart() {
    loading_.stop();
    scene = Scene::Init;
    reloadAsked_ = false;
    loading_ = start(load());
}

Task InteriorManager::load() {
    scene = Scene::Loading;
    const std::string interiorName = AppDefine::ITEM_KIND_INTERIOR_NAME();
    AppUserData& user = AppFunc::getUserData();
    // A reload asked for during a wait runs the loop again. The continue below jumps to the loop's
    // condition, which is true in that case, so the outdated placements are never drawn.
    do {
        // Cleared before the request goes out, so that any wish arriving from here on is noticed.
        reloadAsked_ = false;
        // A refusal sets Stop, which makes setInteriorUpdate ignore further wishes from the host.
        const Json put = co_await command("interior.get_status",
                                          {{"scene", static_cast<int>(m_interiorViewScene)}, {"ouid", ownerId()}})
                             .otherwise(T::_("InteriorServer#56", interiorName), bind(&toOwnInterior))
                             .whenRefused(bind([this] { scene = Scene::Stop; }));
        // Cleared first, so that a reply without an interior block leaves an empty room and not
        // the items of the previous one.
        user.m_putInterior.clear();
        if (const Json block = put["interior"]) user.setPutInterior(block);
        if (!reloadAsked_) co_await fetchPictures();
        // What is on screen stays until the room asked for since is drawn.
        if (reloadAsked_) continue;

        // A reload that a host asks for while the player edits leaves the edit and the item in hand on screen.
        if (!interiorGUI_->isEditing()) {
            // The pictures have been fetched by now, which is why drawing waits until this point.
            // None asks setPutView for all the categories.
            clearPutView();
            clearEditObjectData();
            setPutView(user.m_putInterior, None);
        }
        interiorGUI_->setBtn(InteriorGUI::BtnKind::Main);

        // The stock is read after the room is already on screen, so the player sees the room
        // without waiting for this second reply.
        const Json held = co_await command("user.get_item", {{"id", 16}})
                              .otherwise(T::_("InteriorServer#111", interiorName), bind(&toOwnInterior))
                              .whenRefused(bind([this] { scene = Scene::Stop; }));
        if (const Json rows = held["interior_item"]) user.setHaveInterior(rows, true);
    } while (reloadAsked_);
    // A reload while editing keeps the copies that the editor works on.
    if (!interiorGUI_->isEditing()) setTouchKindActive(None);
    interiorGUI_->setMainBtnSelect();
    // Only here does isReady() become true, after both the placements and the stock are in.
    scene = Scene::Update;
}

// Works from m_putInterior, so that list must be filled first. Placements that have no place to be
// drawn are queued as well. The old checklist is cleared so that pictures asked for earlier are
// not checked again.
Task InteriorManager::fetchPictures() {
    DownloadController& dl = downloads();
    dl.clearCheckResouceId();
    for (const UserPutInterior& placed : AppFunc::getUserData().m_putInterior) {
        dl.setCheckResouceData(ItemKind::Interior, placed.interiorId, FileCategory::Animation, TextureSizeKind::M, 0,
                               MissingResources::bothFiles);
    }
    co_await dl.getDLData();
}

// Returns the member handle by reference, so that callers can empty or refill the holder itself.
// Where there is no such place, the result is a shared empty handle, which callers must test
// before use.
Handle<AnimControl>& InteriorManager::place(InteriorCategory kind, int fieldId) {
    static Handle<AnimControl> none;
    const auto row = [&](std::array<Handle<AnimControl>, ROW_SLOTS>& objs) -> Handle<AnimControl>& {
        // The shared handle is emptied each time it is given out, so nothing an earlier caller
        // stored in it can leak into this result.
        if (fieldId < 0 || fieldId >= ROW_SLOTS) return none = {};
        return objs[static_cast<std::size_t>(fieldId)];
    };
    switch (kind) {
    case Frame: return frameObj;
    case WallPattern: return wallPatternObj;
    case FloorPattern: return floorPatternObj;
    case Ceiling: return row(ceilingObjs);
    case Floor: return row(floorObjs);
    case Wall: return row(wallObjs);
    default: return none = {};
    }
}

// Kinds without a holder of their own, Avatar and None among them, get the frame's holder, so the
// kind has to be checked before drawing through it.
Handle<AnimControl>& InteriorManager::editObject(InteriorCategory kind) {
    switch (kind) {
    case WallPattern: return wallPatternEditObj;
    case FloorPattern: return floorPatternEditObj;
    case Ceiling: return ceilingEditObj;
    case Floor: return floorEditObj;
    case Wall: return wallEditObj;
    default: return frameEditObj;
    }
}

void InteriorManager::setPutView(const PlacedInteriors& upData, InteriorCategory kind) {
    // The whole room is cleared even when one category is asked for, so a call with Floor leaves
    // nothing but the floor items drawn.
    clearPutView();
    for (const UserPutInterior& placed : upData) {
        const InteriorCategory category = InteriorRoom::categoryOf(placed.interiorId);
        if (kind != None && category != kind) continue;
        // A placement without a place in its category is kept but not drawn.
        if (!InteriorRoom::hasPlace(placed)) continue;
        setObjAnimation(category, placed.fieldId, placed.interiorId);
    }
}

void InteriorManager::clearPutView() {
    for (const InteriorCategory kind : drawnKinds) clearPutViewCategory(kind);
}

// For Avatar only the figures are blanked; their places stay. A kind without slots runs the loop
// zero times.
void InteriorManager::clearPutViewCategory(InteriorCategory kind) {
    if (kind == Avatar) {
        for (auto& figure : figures_) {
            if (figure) figure->changeSprite(Picture{});
        }
        return;
    }
    for (int slot = 0; slot < InteriorRoom::slotCount(kind); ++slot) CommonFunc::DestroyAnimation(place(kind, slot));
}

void InteriorManager::setObjAnimation(InteriorCategory kind, int fieldId, int itemId) {
    if (InteriorRoom::slotCount(kind) == 0) return;
    // The frame and the patterns have a single place, so any fieldId passed for them is read as 0.
    Handle<AnimControl>& at = place(kind, InteriorRoom::isRow(kind) ? fieldId : 0);
    if (!at) return;
    // The old picture is removed before the new one is set, so a second item for the same slot
    // replaces the first.
    CommonFunc::DestroyAnimation(at);
    CommonFunc::setInteriorObject(at, itemId, kind);
}

void InteriorManager::deleteObjAnimation(InteriorCategory kind, int fieldId) {
    if (kind == Avatar) {
        if (fieldId >= 0 && fieldId < InteriorRoom::USER_MAX_NUM && figures_[fieldId]) {
            figures_[fieldId]->changeSprite(Picture{});
        }
        return;
    }
    if (Handle<AnimControl>& at = place(kind, InteriorRoom::isRow(kind) ? fieldId : 0))
        CommonFunc::DestroyAnimation(at);
}

// Hides the holder but keeps its picture, so the item can come back without being drawn again.
void InteriorManager::setPutInteriorIsActiveCategoryFieldId(InteriorCategory kind, int fieldId, bool isActive) {
    if (Handle<AnimControl>& at = place(kind, InteriorRoom::isRow(kind) ? fieldId : 0)) at->node().setActive(isActive);
}

// Works in two passes: first everything takes the value of isActive, then, when that is false, the
// patterns and the chosen category are switched on again. The order matters, since the first pass
// would undo the second. True also brings back a placed item that setSelectInteriorView had
// hidden. frameActive counts only for Frame with isActive false.
void InteriorManager::settingObjectMask(InteriorCategory kind, bool isActive, bool frameActive) {
    for (const InteriorCategory each : drawnKinds) {
        for (int slot = 0; slot < InteriorRoom::slotCount(each); ++slot) {
            setPutInteriorIsActiveCategoryFieldId(each, slot, isActive);
        }
    }
    for (int i = 0; i < InteriorRoom::USER_MAX_NUM; ++i) {
        const bool drawn = i == 0 ? userActive_[0] : userActive_[i];
        if (userObjs[i]) userObjs[i]->show(isActive && drawn);
    }
    if (isActive) return;
    setPutInteriorIsActiveCategoryFieldId(WallPattern, 0, true);
    setPutInteriorIsActiveCategoryFieldId(FloorPattern, 0, true);
    switch (kind) {
    case Frame: setPutInteriorIsActiveCategoryFieldId(Frame, 0, frameActive); break;
    case Avatar:
        for (int i = 0; i < InteriorRoom::USER_MAX_NUM; ++i) {
            if (userObjs[i]) userObjs[i]->show(userActive_[i]);
        }
        break;
    case Ceiling:
    case Floor:
    case Wall:
        for (int slot = 0; slot < ROW_SLOTS; ++slot) setPutInteriorIsActiveCategoryFieldId(kind, slot, true);
        break;
    default: break;
    }
}

// Both covers are hidden first, so changing from a floor item to a wall item never leaves both
// bands dark. The frame and the patterns get no cover.
void InteriorManager::setCurtain(InteriorCategory kind, bool isActive) {
    if (!curtainWall_) return;
    curtainWall_->hide();
    curtainFloor_->hide();
    if (!isActive) return;
    if (kind == Ceiling || kind == Wall) curtainFloor_->show();
    if (kind == Floor) curtainWall_->show();
}

// Reads the editor's copy of the placements, so it has to be called again whenever that copy
// changes. All markers are reset and hidden first, and None stops there.
void InteriorManager::setTouchKindActive(InteriorCategory kind) {
    for (Marker& marker : markers_) {
        marker.baseIdx = marker.idx;
        if (marker.area) marker.area->hide();
    }
    if (kind == None) return;
    for (const UserPutInterior& placed : getPutInteriorCategoryList(kind, edit.m_editPutInteriorList)) {
        // An item covers as many slots as it is wide, and at least one. An item at slot 2 with
        // width 3 shows markers 2, 3 and 4, all with baseIdx 2, so a tap on any of them selects
        // the same item.
        const int width = InteriorRoom::isRow(kind) ? std::max(1, InteriorRoom::widthOf(placed.interiorId)) : 1;
        for (Marker& marker : markers_) {
            if (marker.category != kind) continue;
            if (marker.idx < placed.fieldId || marker.idx >= placed.fieldId + width) continue;
            marker.baseIdx = placed.fieldId;
            if (marker.area) marker.area->show();
        }
    }
}

// Puts an item in hand. For the frame and the patterns the placed one is always hidden, as both
// would cover the same area; for a row the slot is hidden only with touchFlag. The holder moves to
// the slot given by fieldId, not to the one stored in upData.
void InteriorManager::setSelectInteriorView(int fieldId, const UserPutInterior& upData, bool touchFlag) {
    const InteriorCategory kind = InteriorRoom::categoryOf(upData.interiorId);
    if (InteriorRoom::slotCount(kind) == 0) return;
    Handle<AnimControl>& obj = editObject(kind);
    if (!InteriorRoom::isRow(kind)) {
        setPutInteriorIsActiveCategoryFieldId(kind, 0, false);
    } else {
        if (touchFlag) setPutInteriorIsActiveCategoryFieldId(kind, fieldId, false);
        const Rect box = roomRect();
        obj->node().position.x = box.x + static_cast<float>(fieldId) * box.width / ROW_SLOTS;
    }
    CommonFunc::DestroyAnimation(obj);
    CommonFunc::setInteriorObject(obj, upData.interiorId, kind);
}

// Reads the edit holder's position, so setSelectInteriorView must have placed the item before this
// is called.
void InteriorManager::setEditSelectFrame(InteriorCategory kind, int itemId) {
    const Rect box = roomRect();
    Vec2 share{1, 1};
    switch (kind) {
    case Ceiling:
    case Floor:
    case Wall: share = {InteriorRoom::slotWidth(kind), 1}; break;
    case FloorPattern: share = {1, InteriorRoom::FLOOR_SHARE}; break;
    case WallPattern: share = {1, InteriorRoom::WALL_SHARE}; break;
    default: break;
    }
    const int width = InteriorRoom::isRow(kind) ? std::max(1, InteriorRoom::widthOf(itemId)) : 1;
    const Vec2 size{share.x * box.width * static_cast<float>(width), share.y * box.height};
    const Vec3 point = editObject(kind)->node().position;
    Vec2 centre{point.x, point.y};
    // Row holders are anchored at a corner, while the frame widget wants its middle. With a slot
    // share of 0.1 in a room 1000 wide, an item of width 3 is 300 wide; starting at x -300, it has
    // its middle at -150. Ceiling and wall items hang down from the anchor and floor items rise
    // from it.
    if (kind == Ceiling || kind == Wall) centre += Vec2{size.x / 2, -size.y / 2};
    if (kind == Floor) centre += Vec2{size.x / 2, size.y / 2};
    editSelectBG_->sized(size).atPoint(centre).show();
    interiorMoveCollisionObj->sized(size).atPoint(centre).show();
    interiorMoveScrollObj->show();
    interiorGUI_->moveObjectBar(centre.x);
}

Rect InteriorManager::editArea() const {
    return interiorMoveCollisionObj ? interiorMoveCollisionObj->bounds() : Rect{};
}

// posX is the wanted middle of the item. The frame, the touch area and the picture all move by the
// same distance, which keeps them aligned. The slot number does not change here;
// calcEditMoveEndFieldId sets it.
void InteriorManager::transEditInterior(float posX) {
    const float shift = posX - editArea().centre().x;
    for (auto* widget : {editSelectBG_.get(), interiorMoveCollisionObj.get()}) {
        if (widget) widget->node().position.x += shift;
    }
    if (Handle<AnimControl>& obj = editObject(edit.m_selectKind)) obj->node().position.x += shift;
    interiorGUI_->moveObjectBar(posX);
}

void InteriorManager::calcEditMoveEndFieldId() {
    const int count = InteriorRoom::slotCount(edit.m_selectKind);
    if (count == 0) return;
    const Rect box = roomRect();
    const Rect area = editArea();
    const float slot = InteriorRoom::slotWidth(edit.m_selectKind) * box.width;
    for (int d = 0; d < count; ++d) {
        // Takes the first slot whose right edge lies beyond the item's left edge plus half a slot,
        // which rounds to the nearest slot. With slots of 100 starting at -500, a left edge at
        // -270 gives the point -220, and slot 2, ending at -200, is chosen. A left edge at -240
        // gives -190 and slot 3. Anything dragged past the left border ends in slot 0.
        if (box.x + static_cast<float>(d + 1) * slot > area.x + slot / 2) {
            // The selection and the edited placement both carry the slot and must stay equal.
            edit.m_selectFieldId = d;
            edit.m_editPutInterior.fieldId = d;
            // transEditInterior expects a middle, so half the item's width is added to the slot's
            // left edge. For slot 2 above and an item 300 wide that is -300 + 150 = -150.
            transEditInterior(box.x + static_cast<float>(d) * slot + area.width / 2);
            return;
        }
    }
}

// Empties the hand: its pictures, its placement record and its frame and touch areas. The editor's
// list of placements and the selected kind are left alone.
void InteriorManager::clearEditObjectData() {
    for (const InteriorCategory kind : drawnKinds) {
        if (Handle<AnimControl>& obj = editObject(kind)) CommonFunc::DestroyAnimation(obj);
    }
    edit.m_editPutInterior = {};
    for (auto* widget : {editSelectBG_.get(), interiorMoveCollisionObj.get(), interiorMoveScrollObj.get()}) {
        if (widget) widget->hide();
    }
}

} // namespace grelo
