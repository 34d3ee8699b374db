/*
 * Builds the farm screen and passes requests on to the objects it owns. The constructor settles
 * which farm is shown, creates the nodes and components, makes the windows through FarmWiring and
 * ends by starting a load. From then on the flow decides what runs, while touch, camera and
 * FarmWiring carry out the screen's smaller requests. The choice of farm is shared through the
 * game data, so it must be settled before anything reads it.
 */
#include "game/farm/controller/main_farm_base.h"

#include "game/contests/yell_result.h"
#include "game/core/cursor.h"
#include "game/core/define_farm.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/back_land.h"
#include "game/farm/cells/back_sky.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/farm_camera.h"
#include "game/farm/controller/farm_flow.h"
#include "game/farm/controller/farm_server.h"
#include "game/farm/controller/farm_touch.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/menu/short_menu_main.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/startup/login.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/view.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float curtainDepth = 10;

/// The single farm is always the player's own; anyone else's is a visit.
FarmType settleFarmKind() {
    AppGameData& game = AppFunc::getGameData();
    const int player = AppFunc::getUserData().m_user.id;
    const bool random = appManager().randomFarmCheck;
    // A reference, so the corrections below also land in the shared game data.
    FarmType& kind = game.m_selectFarmType;
    // At most one of the next two corrections applies, because they need opposite values of
    // `random`. With player 7 and selected user 7, Friend becomes Single; with the random check
    // on, it stays Friend.
    if (kind == FarmType::Friend && game.m_selectUserId == player && !random) kind = FarmType::Single;
    if (kind == FarmType::Single && random) kind = FarmType::Friend;
    // Replaces an id left over from a visit, which the entry checks would otherwise read as the
    // owner.
    if (kind == FarmType::Single) game.m_selectUserId = player;
    return kind;
}

// Single and Friend share FarmOne, and a couple farm gets FarmCoupleOwn whoever owns it.
NaviKind naviKindOf(FarmType kind) {
    if (kind == FarmType::Couple) return NaviKind::FarmCoupleOwn;
    return kind == FarmType::Resort ? NaviKind::FarmResort : NaviKind::FarmOne;
}

Node& makeInterfaceRoot(Node& farm) {
    Node& root = farm.addChild("GUI");
    root.layer = LayerName::GUI;
    return root;
}

Node& makeCurtain(Node& parent) {
    Node& curtain = View(parent).curtain().node();
    curtain.position.z = curtainDepth;
    curtain.setActive(false);
    return curtain;
}

/// Whoever has seen the farm has played on this device, and is no beginner once the tutorial is over.
void notePlayed() {
    markDevicePlayed();
    DLAlertHideController& alerts = dlAlertHideCtrl();
    const bool beginner = AppFunc::getUserData().m_user.getTutorialFlg();
    // The exchange stores the new flag and yields the old one, so saving happens only when the
    // flag has changed.
    if (std::exchange(alerts.hideElement.beginer, beginner) != beginner) alerts.save();
}

} // namespace

// Members are built in the order of their declaration in the class, which matters here: GUI must
// precede its children and the server, `kind_` the sky, and `cells` the cursor and the land.
// Several collaborators receive this object while it is still being built, so their constructors
// must not touch members declared after them. The reload comes last, once every member and window
// exists.
MainFarmBase::MainFarmBase()
    : kind_(settleFarmKind()),
      GUI(makeInterfaceRoot(node())),
      GUIBtn(GUI.addChild("GUIBtn")),
      CurtainDefault3D(makeCurtain(GUI)),
      cells(node().spawn<FarmCells>("FarmCells", std::bind_front(FarmWiring::makeCell, std::ref(*this)))),
      cursor(Cursor::Instantiate(node(), cells.layout().fieldAdjustRatio())),
      backLand(node().add<BackLand>(cells.layout())),
      backSky(node().add<BackSky>(kind_)),
      batch(node().add<ActionBatch>(*this)),
      farmServer(GUI.spawn<FarmServer>("FarmServer", *this)),
      camera(node().add<FarmCamera>(*this)),
      touch(node().add<FarmTouch>(*this)),
      flow(node().add<FarmFlow>(*this)) {
    AppGameData& game = AppFunc::getGameData();
    game.m_naviKind = naviKindOf(kind_);
    game.m_tutorialKindId = TutorialQuestKind::None;
    playBGM(kind_ == FarmType::Couple ? Sound("greloCouple") : Sound("greloOne"));
    MainCamera::setUpdate();
    notePlayed();
    FarmWiring::SetGUI(*this);
    reload();
}

MainFarmBase* MainFarmBase::current() {
    const Node* root = world().scene().child("Base");
    return root ? root->get<MainFarmBase>() : nullptr;
}

// Couple and resort farms can belong to somebody else, so the owner's id decides. A Friend farm
// never counts as own, even if the random check has led to the player's own id.
bool MainFarmBase::isOwnFarm() const {
    if (kind_ == FarmType::Couple || kind_ == FarmType::Resort) return userData.id == AppFunc::getUserData().m_user.id;
    return kind_ != FarmType::Friend;
}

void MainFarmBase::reload() {
    flow.reload();
}

void MainFarmBase::reloadAfterQuest() {
    // When level-ups are pending, their shows are already playing and the farm reloads after them;
    // a second reload here would cut them off.
    if (!checkPopup->setLevelUpShow()) reload();
}

void MainFarmBase::playShows() {
    flow.playShows();
}

void MainFarmBase::resume() {
    flow.resume();
}

void MainFarmBase::SetTouchEnable(bool enable) {
    touch.SetTouchEnable(enable);
}

bool MainFarmBase::isTouchEnabled() const {
    return touch.enabled();
}

void MainFarmBase::SetGUIActive(bool active, int UpKind) {
    FarmWiring::showBars(*this, active, UpKind);
}

// Undone by `uncover`. Neither counts its calls, so one `uncover` answers several covers.
void MainFarmBase::cover() {
    SetTouchEnable(false);
    CurtainDefault3D.setActive(true);
    SetGUIActive(false);
}

void MainFarmBase::uncover() {
    SetTouchEnable(true);
    CurtainDefault3D.setActive(false);
    SetGUIActive(true);
}

void MainFarmBase::showCursor(int fieldId) {
    // The cell supplies only the place in the plane; the depth is set separately. The cursor is
    // moved before it is switched on, so it does not appear at its former cell.
    cursor.position = {Vec2(cells.layout().ConvertFieldIDToPosition(fieldId)),
                       AppDefine::FARM_DEPTH_COLLIDER + AppDefine::FARM_DEPTH_CURSOR};
    cursor.setActive(true);
}

void MainFarmBase::fitDisplayMode() {
    camera.SetCameraZoom();
    // Reads the field level from the user data, so a new level must be stored there before this
    // call.
    backLand.setScrollSize(AppFunc::getUserData().m_farmFieldLevel);
    camera.maxPinchedIn();
}

void MainFarmBase::showMarriageLevelUp(Action onEnd) {
    FarmWiring::showMarriageLevelUp(*this, std::move(onEnd));
}

// Both windows are dereferenced unchecked, so this may be called only after SetGUI has made them.
YellResult& MainFarmBase::yellResult(bool couple) {
    return couple ? *farmYellResultCouple : *farmYellResult;
}

void MainFarmBase::showMenuView(bool shown) {
    FarmWiring::showMenuView(*this, shown);
}

void MainFarmBase::showMoneyEffect() {
    shortMenu->showStartFarmHarvestMoneyEffect();
}

} // namespace grelo
