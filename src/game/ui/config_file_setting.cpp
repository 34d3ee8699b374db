/*
 * Moves settings records between their files and the game data store. settingFileData is the
 * loading pass: it fills the store, hands the sound flags to the sound player and turns the farm's
 * display mode into zoom limits. Later changes go the other way: the caller alters the record in
 * the store, and the matching setter writes it out whole. Those setters only write, so putting a
 * change in force is a separate step.
 */
#include "game/ui/config_file_setting.h"

#include "engine/io/parse.h"
#include "game/core/define_app.h"
#include "game/core/define_farm.h"
#include "game/core/file_controler.h"
#include "game/core/files.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/sound_player.h"

namespace grelo::ConfigFileSetting {
namespace {

/// From this field level on the own farm cannot be zoomed out as far.
constexpr int largeFarmLevel = 18;

template <class Record>
void save(const char* fileName, const Record& record) {
    FileControler<Record>{record}.save(fileName);
}

template <class Record>
Record loadOrCreate(const char* fileName, const Record& defaults) {
    FileControler<Record> file{defaults};
    // With the flag set a damaged file counts as not loaded, so it is replaced like a missing one.
    if (!file.load(fileName, true)) file.save(fileName);
    return file.container;
}

void dropCachesOfOlderVersion() {
    const AppVersionSetting current{toInt(AppDefine::APP_VERSION)};
    // Without a file the current version is written and comes back, so nothing is dropped. With 5
    // stored and 7 current the caches go.
    if (loadOrCreate(CFILE_APP_VERSION_SETTING, current).appversion >= current.appversion) return;
    CommonFunc::deleteMasterFile(true);
    CommonFunc::deleteConstFile(true);
    // Written last: if the game ends during the deletion, the old number is still stored and the
    // next run deletes again.
    save(CFILE_APP_VERSION_SETTING, current);
}

} // namespace

void settingFileData() {
    AppGameData& game = AppFunc::getGameData();
    game.m_popupData = loadOrCreate(CFILE_POPUP_DATA, PopUpData{.neglectPopFlag = true});
    game.m_bgmSeSetting = loadOrCreate(CFILE_BGMSE_SETTING, BgmSeSetting{.bgmFlag = true, .seFlag = true});
    soundPlayer().setVolumeBGM(game.m_bgmSeSetting.bgmFlag);
    soundPlayer().setVolumeSE(game.m_bgmSeSetting.seFlag);
    game.m_animationSetting = loadOrCreate(CFILE_FARM_ANIM_SETTING, FarmAnimationSetting{.animationFlag = 1});
    game.m_telopSettings = loadOrCreate(CFILE_TELOP_SETTING, std::vector<TelopSetting>());
    game.m_tipsSetting = loadOrCreate(CFILE_TIPS_SETTING, TipsSetting{.viewFlag = 1});
    game.m_interiorWhiteBGSetting = loadOrCreate(CFILE_INTERIOR_BG_WHITE_SETTING, InteriorWhiteBGSetting());
    dropCachesOfOlderVersion();
    FileControler<FarmShowMode> showMode;
    if (!showMode.load(CFILE_FARM_SHOW_MODE, true)) showMode.container = FarmShowMode();
    // Unlike the records above, this one is written on every run, even after a good load.
    showMode.save(CFILE_FARM_SHOW_MODE);
    farmShowModeDecision(showMode.container);
    // Without a file the flag becomes true in the store only, and no file is made.
    setAllDlModeSetting(false, true);
    game.m_localNotice = loadOrCreate(CFILE_LOCAL_NOTICE, game.m_localNotice);
    // A damaged file reads as loaded here and stays; the farm reads this one itself.
    if (FileControler<BulkActionSetting> bulk; !bulk.load(CFILE_BULK_ACTION_SETTING))
        bulk.save(CFILE_BULK_ACTION_SETTING);
}

void setPopupData() {
    save(CFILE_POPUP_DATA, AppFunc::getGameData().m_popupData);
}

void setBgmSeSetting() {
    save(CFILE_BGMSE_SETTING, AppFunc::getGameData().m_bgmSeSetting);
}

void setFarmAnimationSetting() {
    save(CFILE_FARM_ANIM_SETTING, AppFunc::getGameData().m_animationSetting);
}

void setTelopSetting() {
    save(CFILE_TELOP_SETTING, AppFunc::getGameData().m_telopSettings);
}

void setTipsSetting() {
    save(CFILE_TIPS_SETTING, AppFunc::getGameData().m_tipsSetting);
}

void setInteriorWhiteBGSetting() {
    save(CFILE_INTERIOR_BG_WHITE_SETTING, AppFunc::getGameData().m_interiorWhiteBGSetting);
}

void setLocalNotice() {
    save(CFILE_LOCAL_NOTICE, AppFunc::getGameData().m_localNotice);
}

void setAllDlModeSetting(bool fileCreateFlg, bool init) {
    FileControler<AllDlModeSetting> file{{.flag = init}};
    // A readable file wins over `init`, so a further call does not change a recorded answer.
    if (!file.load(CFILE_ALL_DL_MODE_SETTING, true)) {
        // A damaged file goes even when no new one is wanted, so that it does not pass for an
        // answer.
        CommonFunc::fileDelete(CFILE_ALL_DL_MODE_SETTING);
        if (fileCreateFlg) file.save(CFILE_ALL_DL_MODE_SETTING);
    }
    AppFunc::getGameData().m_allDlModeSetting = file.container;
}

// The zoom stays as it is until farmShowModeDecision is called.
void setFarmShowMode(FarmShowModeKind mode) {
    save(CFILE_FARM_SHOW_MODE, FarmShowMode{mode});
}

void farmShowModeDecision(const FarmShowMode& record) {
    using namespace AppDefine;
    const bool expansion = record.mode == FarmShowModeKind::Expansion;
    // The level is read at the time of the call, so a later change of level needs another call.
    // Level 17 takes the _18 factor and level 18 the _22 one; in Expansion the level does not
    // count.
    const bool large = AppFunc::getUserData().m_farmFieldLevel >= largeFarmLevel;
    const float reduced = large ? FARM_MY_ZOOM_MAX_MUL_22 : FARM_MY_ZOOM_MAX_MUL_18;

    Tunables& zoom = tunables();
    zoom.FARM_MY_ZOOM_MAX_MUL = zoom.FARM_MY_ZOOM_DEF_MUL = expansion ? FARM_MY_ZOOM_MODE_MAX_MUL : reduced;
    zoom.FARM_COUPLE_ZOOM_MAX_MUL = zoom.FARM_COUPLE_ZOOM_DEF_MUL = expansion ? FARM_COUPLE_ZOOM_MODE_MAX_MUL : 1.0f;
}

} // namespace grelo::ConfigFileSetting
