#include "app/root_wiring.h"

#include "app/scene_table.h"
#include "engine/scene/handler_faults.h"
#include "engine/scene/world.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/google_analytics.h"
#include "game/core/push_notifications.h"
#include "game/data/app_user_data.h"
#include "game/menu/sns_pop.h"
#include "game/menu/web_view_pop.h"
#include "game/net/app_lifecycle.h"
#include "game/net/external_resouce_manager.h"
#include "game/net/failure_popups.h"
#include "game/net/return_time_manager.h"
#include "game/tutorial/quest_detail.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

/// The objects of the higher folders that the root owns. It runs once, when the title first starts.
void buildOverlays() {
    AppManager& root = appManager();
    root.returnTimeManager = root.node().spawn<ReturnTimeManager>("ReturnTimeManager");
    root.extResManager = root.node().spawn<ExternalResouceManager>("ExtarnalResouceManager");
    root.questDetail = root.node().spawn<QuestDetail>("QuestDetail");
    root.webViewPop = root.node().spawn<WebViewPop>("WebViewPop");
    root.snsPop = root.node().spawn<SNSPop>("SNSPop");
}

/// Closes what must not stay open when the scene changes.
void hideWindows() {
    const AppManager& root = appManager();
    if (root.questDetail) root.questDetail->setActive(false);
    if (root.webViewPop) root.webViewPop->setActive(false);
    if (root.snsPop) root.snsPop->setActive(false);
}

/// Closes or lays out anew what was made for the other orientation.
void rebuildOverlays() {
    hideWindows();
}

void connectPlatform(AppManager& root) {
    root.node().add<AppLifecycle>();
    root.node().spawn<FireBaseObject>("FireBaseObject",
                                      [](const std::string& token) { appManager().m_deviceToken = token; });
    AppFlyerManager::Instance().playerId = [] { return AppFunc::getUserData().m_user.id; };
    // The screens' web-analytics events go to the platform with the milestones, which send nothing anywhere.
    root.node().spawn<CGoogleAnalytics>("GoogleAnalyticsManager");
}

} // namespace

void wireRoot() {
    world().buildScene = buildScene;
    handlerFaults().tell = showFailedAction;
    AppManager& root = appManager();
    root.wiring = {.buildOverlays = buildOverlays, .rebuildOverlays = rebuildOverlays, .hideWindows = hideWindows};
    connectPlatform(root);
}

void startGame() {
    wireRoot();
    world().loadScene("Start");
}

} // namespace grelo
