/*
 * Keeps one persistent node with the masks, tips, transition picture and global pop-ups that lie
 * above the scenes. It is built in two stages: the constructor makes the overlays that have to
 * work at once, and Init adds the pop-ups and corner animations and then calls the wiring, which
 * must be set by then. Most methods pass a request on to one overlay. What exists only from Init
 * on is held in handles, which are tested or guarded by initialised_ before use.
 */
#include "game/ui/app_manager.h"

#include "game/core/anim_obj_manager.h"
#include "game/core/animation_paths.h"
#include "game/core/animation_staging.h"
#include "game/core/fade.h"
#include "game/core/google_analytics.h"
#include "game/core/main_camera.h"
#include "game/core/staging_player.h"
#include "game/core/task_runner.h"
#include "game/ui/aspect_curtains.h"
#include "game/ui/tips.h"
#include "game/ui/transition_image.h"
#include "game/ui/wait_overlay.h"
#include "game/ui/windows/error_wnd.h"
#include "game/ui/windows/mini_message_window.h"

namespace grelo {
namespace {

struct Root : Service {
    Handle<AppManager> manager;
};

/// A hidden animation in the lower right of the screen.
Node& addCornerAnimation(Node& gui, const char* name, const char* path) {
    // The offset grows with the screen: a rectangle of 560 by 1040 gives 560 / 2.8 = 200 to the
    // right and 1040 / -5.2 = -200, which is downwards.
    const Vec2 offset = screenGeometry().m_screenRect.size() / Vec2(2.8f, -5.2f);
    Node& holder = AnimeObjBuilder::aboveScreens(gui, path, 1 / 1.6f, offset).buildHolder();
    holder.name = name;
    return holder;
}

} // namespace

AppManager& AppManager::GetAppManager() {
    // A reference, so that the new manager is stored in the service. The handle is filled only
    // after the constructor has returned, so nothing run from there may call this, or a second
    // manager would be made.
    Handle<AppManager>& manager = world().service<Root>().manager;
    if (!manager) manager = world().persistent().spawn<AppManager>("AppManager");
    return *manager;
}

bool AppManager::isActiveObject() {
    // Asks without making the manager, unlike GetAppManager.
    const Handle<AppManager>& manager = world().service<Root>().manager;
    return manager && manager->node().activeSelf();
}

// Members are made in the order of their declaration in the class: GUI has to come first as the
// parent of the rest, and waitOverlay before tips, which takes its circle.
AppManager::AppManager()
    : GUI(node().addChild("GUI")),
      waitOverlay(GUI.spawn<WaitOverlay>("waitOverlay")),
      tips(GUI.spawn<Tips>("parentTips", waitOverlay.loadAndServerObj)),
      transitionImage(GUI.spawn<TransitionImage>("transitionImage")),
      aspCurtainBase(GUI.spawn<AspectCurtains>("aspCurtainBase").node()),
      StagingPlayerObj(GUI.spawn<StagingPlayer>("StagingPlayer")) {
    MainCamera::setCameras();
}

void AppManager::Init() {
    // The flag is set before anything is built, so a call that comes back here during the building
    // returns as well.
    if (std::exchange(initialised_, true)) return;
    errorWnd = node().spawn<ErrorWnd>("ErrorWnd");
    networkErrorWnd = node().spawn<NetworkErrorWnd>("NetworkErrorWnd");
    miniMesWnd = node().spawn<MiniMessageWindow>("MiniMessageWindow");

    returnTimeWinAnim = addCornerAnimation(GUI, "ReturnTimeWinAnim", PathDefine::ANIM_RETURN_WIN);
    QuestFinishAnim = addCornerAnimation(GUI, "QuestFinishAnim", PathDefine::ANIM_QUEST_CLEAR);
    QuestStartAnim = addCornerAnimation(GUI, "QuestStartAnim", PathDefine::ANIM_QUEST_START);
    returnTimeWinAnim->add<AnimObjManager>();
    // The end of a quest leads over to the start of the next: the finish animation is given the
    // start animation as its follower, so both nodes must exist by now.
    QuestFinishAnim->add<MultipleAnimation>().nextAnimationObj = QuestStartAnim->add<MultipleAnimation>();

    wiring.buildOverlays();
    connectAnalytics();
}

void AppManager::connectAnalytics() {
    Node* holder = world().find("GoogleAnalyticsManager");
    GA = holder ? holder->get<CGoogleAnalytics>() : nullptr;
    // GA may be set while its analytics() is null; nothing is sent then.
    if (GoogleAnalyticsForApps* sink = GA ? GA->analytics() : nullptr) {
        sink->TrackSession(true);
        sink->SetVersion("137");
        sink->TrackSession(false);
    }
}

void AppManager::onStep() {
    if (transitionImage.fade.update()) transitionImage.removeImage();
}

void AppManager::loadMaskActive(bool flag, bool collider) {
    waitOverlay.showLoadMask(flag, collider);
}

bool AppManager::isActiveLoadMask() const {
    return waitOverlay.loadMaskObj.activeSelf();
}

void AppManager::loadAndServerObjActive(bool flag) {
    waitOverlay.loadAndServerObj.setActive(flag);
    waitOverlay.isLoading = flag;
    // Hiding ends here, so whoever raised the circle also has to lower the load mask with
    // loadMaskActive(false).
    if (!flag) return;
    loadMaskActive(true);
    if (world().sceneName() == "Title") viewTips();
}

bool AppManager::isActiveLoadAndServerObj() const {
    return waitOverlay.loadAndServerObj.activeSelf();
}

void AppManager::parallelRequestMaskActive(bool flag) {
    waitOverlay.parallelRequestMask.setActive(flag);
}

bool AppManager::isActiveParallelRequestMask() const {
    return waitOverlay.parallelRequestMask.activeSelf();
}

void AppManager::viewTips() {
    tips.viewTips();
}

void AppManager::clearTips() {
    tips.clearTips();
}

void AppManager::isActiveFarmMask(bool isActive) {
    // A picture that is fading out no longer counts as covering. A request to show it then starts
    // a new fade in, while a repeated request for the current state changes nothing and does not
    // swap the picture.
    const bool covering = transitionImage.isShown() && !transitionImage.fade.isFadingOut();
    if (isActive == covering) return;
    if (isActive) {
        // The list is filled on first use and kept for later fades.
        if (transitionImage.idList.empty()) transitionImage.setIDList();
        transitionImage.setImage();
    }
    transitionImage.fade.ready(isActive);
}

void AppManager::changeSceneFarmBGIsActive(std::string_view sceneName) {
    const bool farm = sceneName == "MainFarm";
    isActiveFarmMask(farm);
    for (const Handle<Node>& backdrop : {FarmBackGround, FarmSkyBg, FarmSkyEffect}) {
        // Each part of the backdrop may be missing, for instance before a farm has been built.
        if (backdrop) backdrop->setActive(farm);
    }
}

bool AppManager::isActiveErrorWnd() const {
    return errorWnd && errorWnd->node().activeSelf();
}

bool AppManager::isActiveNetworkErrorWnd() const {
    return networkErrorWnd && networkErrorWnd->node().activeSelf();
}

void AppManager::StagingAction(Action action) {
    // The action is handed over before the shows start, so that it is in place even if none is
    // queued.
    if (action) StagingPlayerObj.SetStagingAction(std::move(action));
    StagingPlayerObj.PlayStagings();
    loadAndServerObjActive(false);
}

void AppManager::ResetChangeOrientation(DisplayOrientation orientation, bool portraitScaleGUI) {
    // The new screen data comes first, since the cameras and layouts below are to be worked out
    // for the turned screen.
    setScreenDataScaleGUI(orientation, portraitScaleGUI);
    MainCamera::setCameras();
    waitOverlay.layOut();
    tips.layOut();
    aspCurtainBase.get<AspectCurtains>()->initAspect();
    // Before Init there are no pop-ups, and the handles below are empty. Init builds them later
    // for the orientation then in force.
    if (!initialised_) return;

    // A pop-up measures itself each time it opens, so closing is all it needs.
    errorWnd->Hide();
    networkErrorWnd->Hide();
    miniMesWnd->fitToScreen();
    wiring.rebuildOverlays();
}

int AppManager::m_asynCount() const {
    return taskRunner().m_asynCount();
}

} // namespace grelo
