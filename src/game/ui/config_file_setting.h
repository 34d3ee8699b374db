#pragma once

#include "game/core/settings_records.h"

/// The settings files whose records the game data store holds.
namespace grelo::ConfigFileSetting {

inline constexpr const char* CFILE_POPUP_DATA = "popupData";
inline constexpr const char* CFILE_BGMSE_SETTING = "bgmSeSetting";
inline constexpr const char* CFILE_FARM_ANIM_SETTING = "farmAnimationSetting";
inline constexpr const char* CFILE_TELOP_SETTING = "telopSetting";
inline constexpr const char* CFILE_TIPS_SETTING = "tipsSetting";
inline constexpr const char* CFILE_INTERIOR_BG_WHITE_SETTING = "interiorWhiteBGSetting";
inline constexpr const char* CFILE_APP_VERSION_SETTING = "appVersionSetting";
inline constexpr const char* CFILE_FARM_SHOW_MODE = "farmShowMode";
inline constexpr const char* CFILE_ALL_DL_MODE_SETTING = "allDlModeSetting";
inline constexpr const char* CFILE_LOCAL_NOTICE = "localNotice";
inline constexpr const char* CFILE_BULK_ACTION_SETTING = "bulkActionSetting";

/// Loads every settings file and puts it in force. A missing or damaged one is written anew with its defaults.
/// After an update of the game it also drops the cached master data and constants.
void settingFileData();

// Each saves the store's record.
void setPopupData();
void setBgmSeSetting();
void setFarmAnimationSetting();
void setTelopSetting();
void setTipsSetting();
void setInteriorWhiteBGSetting();
void setLocalNotice();

/// Loads the player's answer to the all-download question. Without one it is `init`, which `fileCreateFlg` records:
/// the file exists only once the question has been asked.
void setAllDlModeSetting(bool fileCreateFlg, bool init);

/// Saves the farm's display mode.
void setFarmShowMode(FarmShowModeKind mode);
/// Sets the farm's zoom limits for a display mode and the present field level. Automatic counts as Reduction.
void farmShowModeDecision(const FarmShowMode& record);

} // namespace grelo::ConfigFileSetting
