#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "game/core/screen_geometry.h"
#include "game/data/item_dictionary.h"
#include "game/data/records/notices.h"

namespace grelo {

class ErrorWnd;
class CGoogleAnalytics;
class ExternalResouceManager;
class MiniMessageWindow;
class NetworkErrorWnd;
class QuestDetail;
class ReturnTimeManager;
class SNSPop;
class StagingPlayer;
class Tips;
class TransitionImage;
class WaitOverlay;
class WebViewPop;

/// The root of everything that outlives a scene: the overlays above all screens, and what screens leave for each other.
/// Objects of the folders above this one are made by src/app, through `wiring`.
class AppManager final : public Component {
public:
    struct Wiring {
        /// Builds the overlays of the higher folders, at the end of `Init`.
        Action buildOverlays;
        /// Makes anew those of them that depend on the orientation.
        Action rebuildOverlays;
        /// Closes those of them that must not stay open across a scene change.
        Action hideWindows;
    };

    /// Made on first use, with its masks, tips and curtains.
    static AppManager& GetAppManager();
    static bool isActiveObject();

    AppManager();

    /// Builds the global pop-ups and the other overlays. Later calls do nothing.
    void Init();

    // Waiting

    /// The mask that dims the screen. It swallows touches only with `collider`.
    void loadMaskActive(bool flag, bool collider = false);
    bool isActiveLoadMask() const;
    /// The turning circle, which swallows touches. Showing it raises the load mask; hiding it leaves the mask up.
    void loadAndServerObjActive(bool flag);
    bool isActiveLoadAndServerObj() const;
    /// The unseen mask that swallows touches while a background command runs.
    void parallelRequestMaskActive(bool flag);
    bool isActiveParallelRequestMask() const;
    void viewTips();
    void clearTips();

    // The farm behind its transition picture

    /// Fades the transition picture in or out.
    void isActiveFarmMask(bool isActive);
    /// Shows the farm's backdrop and fades the picture in for "MainFarm"; the opposite for any other scene.
    void changeSceneFarmBGIsActive(std::string_view sceneName);

    // Pop-ups and shows

    bool isActiveErrorWnd() const;
    bool isActiveNetworkErrorWnd() const;
    /// Closes the web view and the share pop-up.
    void hideWindow() { wiring.hideWindows(); }
    /// Plays the queued shows, then `action`.
    void StagingAction(Action action = {});

    /// Lays everything out for a screen that has been turned. Open global pop-ups close; a short message stays.
    void ResetChangeOrientation(DisplayOrientation orientation, bool portraitScaleGUI = false);

    /// The number of pictures and animations being loaded.
    int m_asynCount() const;

    Wiring wiring;

    /// The parent of the overlays.
    Node& GUI;
    WaitOverlay& waitOverlay;
    Tips& tips;
    TransitionImage& transitionImage;
    /// Hiding this node hides the curtains around the design rectangle.
    Node& aspCurtainBase;
    StagingPlayer& StagingPlayerObj;

    // From `Init` on
    Handle<ErrorWnd> errorWnd;
    Handle<NetworkErrorWnd> networkErrorWnd;
    Handle<MiniMessageWindow> miniMesWnd;
    Handle<QuestDetail> questDetail;
    Handle<WebViewPop> webViewPop;
    Handle<SNSPop> snsPop;
    Handle<ReturnTimeManager> returnTimeManager;
    Handle<ExternalResouceManager> extResManager;
    /// Only where a node "GoogleAnalyticsManager" stands when the root starts; users test it first.
    Handle<CGoogleAnalytics> GA;
    /// Hidden; show it and call its `AnimObjManager::PlayOnce`.
    Handle<Node> returnTimeWinAnim;
    Handle<Node> QuestStartAnim;
    Handle<Node> QuestFinishAnim;
    /// The name of the ground's node tells which kind of farm it was built for.
    Handle<Node> FarmBackGround;
    Handle<Node> FarmSkyBg;
    Handle<Node> FarmSkyEffect;

    // What screens leave for each other
    /// Where items can be had, for every screen that shows it.
    ItemDictionary ItemDictionaryData;
    SNSInfo snsInfo;
    std::vector<BannerInfo> bannerInfoList;
    std::string m_deviceToken;
    bool eventFarmBgFlag = false;
    bool serialCodeFlag = false;
    bool randomFarmCheck = false;
    /// A level-up was shown outside the farm, whose entry checks still have to follow it up.
    bool IsLevelupOutsideFarmScene = false;
    /// A level-up that came with a quest waits to be shown.
    bool IsQuestLevelup = false;
    /// The view of the player's own farm between visits. A size of -1 means none is kept.
    Vec3 myFarmCameraPos{0, 0, 0};
    float myFarmCameraSize = -1;

private:
    void onStep() override;
    void connectAnalytics();

    bool initialised_ = false;
};

inline AppManager& appManager() {
    return AppManager::GetAppManager();
}

} // namespace grelo
