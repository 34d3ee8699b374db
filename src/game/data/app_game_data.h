#pragma once

#include <string>
#include <vector>

#include "game/core/date_time.h"
#include "game/core/settings_records.h"
#include "game/data/app_func.h"
#include "game/data/const_data.h"
#include "game/data/master/master_lists.h"
#include "game/data/master/versions.h"
#include "game/data/navi_texts.h"
#include "game/data/records/marriage.h"
#include "game/data/records/notices.h"
#include "game/data/records/time_windows.h"
#include "game/data/running_events.h"
#include "game/data/selection_state.h"

namespace grelo {

/// Everything that scenes share, other than the player's own state: `AppFunc::getGameData()`.
/// The server's time is kept by ServerClock, and the screen's measures by ScreenGeometry.
class AppGameData : public MasterLists, public RunningEvents, public SelectionState {
public:
    AppGameData();

    // This session
    std::string m_prevSceneName;
    std::string m_errorSceneName; ///< The display name of the scene that was refused.
    DateTime m_StartTime;         ///< When the title last started, by the device's clock.
    std::string m_ad_version = "0";
    AppRevision m_appRevision;
    bool m_maintenanceFlag = false;
    std::string m_maintenanceText;
    DateTime m_maintenanceEDdttm;
    bool m_appUpdateFlag = false;
    std::string m_newAppVersionName;
    bool m_tutorialFlag = false; ///< The first-run tutorial is on, and versions are not checked.
    std::vector<TutorialKind> m_tutoKinds{TutorialKind::Tuto_None}; ///< The open tutorial tasks.
    int m_prevFarmLevel = -1;
    int m_prevMarriageLevel = -1;
    bool m_requestRotationBannerFailed = false;

    // The server's constants
    ConstVersion m_constVersion;
    ConstData m_constData;

    // The settings files
    BgmSeSetting m_bgmSeSetting;
    FarmAnimationSetting m_animationSetting;
    TipsSetting m_tipsSetting;
    std::vector<TelopSetting> m_telopSettings;
    InteriorWhiteBGSetting m_interiorWhiteBGSetting;
    AllDlModeSetting m_allDlModeSetting;
    LocalNotice m_localNotice;
    PopUpData m_popupData;

    // From replies
    std::vector<NoticeInfo> m_noticeInfolist; ///< The notices to show on entering the farm.
    int UnreadNoticeCount = 0;
    std::vector<int> check_notice_ids; ///< Read notices of which the server has not been told.
    ReturnTimeInfo m_returnTimeInfo;
    HarvestAmountUpTimeInfo m_harvestAmountUpTimeInfo;
    KLevelUpInfo m_klevelInfo;
    WeddingAnniversary m_weddingAnniversary;

    NaviTexts m_appNavi = InitNaviInfo();

    /// The cells and the fixed anchors of the selected kind of farm.
    const std::vector<AppField>& getNowFarm() const { return farmCells(m_selectFarmType); }
    const std::vector<AppField>& getNowFixed() const { return fixedAnchors(m_selectFarmType); }

    /// Reads the "const" block of a reply into `m_constData`.
    void setConstData(const Json& block) { m_constData.read(block); }
    /// Puts `m_constData` in force. The master data must be loaded, since it sets the highest field levels.
    void setGameConstData() const;

    /// Drops the last waiting notice with this id.
    void noticeListRemoveAt(int id);
    /// Drops the waiting notices whose period does not hold the time of the last reply.
    void setNoticeDttmRemoveIsActive();
};

} // namespace grelo
