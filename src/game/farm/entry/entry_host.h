#pragma once

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/data/kinds.h"
#include "game/farm/controller/farm_report.h"
#include "game/levels/check_farm_show.h"

namespace grelo {

class CheckFarmPopup;
class DivorceEnacted;
class FarmDailyPackResult;
class FarmLoginBonusCalendar;
class FarmLoginBonusSeries;
class FarmLoginBonusTotal;
class FarmPopUp;
class FarmSweepstakesResult;
class FieldLevelShow;
class PendingDivorcePopup;
class SpouseHarvestResult;
class TyphoonPopup;

/// The pop-ups and shows that the entry checks present. The farm makes them with its other windows.
struct EntryWindows : LevelShows {
    Handle<CheckFarmPopup> checkPopup;
    Handle<CheckFarmShow> checkShow;
    Handle<FieldLevelShow> fieldLevelShow;

    // Bonuses and reports
    Handle<FarmLoginBonusSeries> farmLoginBonusSeries;
    Handle<FarmLoginBonusTotal> farmLoginBonusTotal;
    Handle<FarmLoginBonusCalendar> farmLoginBonusCalendar;
    Handle<FarmDailyPackResult> farmDailyPackResult;
    Handle<FarmSweepstakesResult> farmSweepstakesResult;
    Handle<SpouseHarvestResult> spouseHarvestResult;
    Handle<FarmPopUp> farmPopUp;
    Handle<TyphoonPopup> typhoonPopup;

    // Divorces
    Handle<PendingDivorcePopup> divorceApplyConfirm;
    Handle<PendingDivorcePopup> divorceInviteRequest;
    Handle<DivorceEnacted> divorceEnacted;
};

/// What the entry checks and the shows ask of the farm under them.
class EntryHost : public CheckFarmShow::Stage {
public:
    virtual FarmType kind() const = 0;
    /// The checks use up what waits in it.
    virtual FarmReport& report() = 0;
    virtual const FarmReport& report() const = 0;
    virtual const EntryWindows& windows() const = 0;

    /// The bars and the global menu's buttons.
    virtual void showBars(bool shown) = 0;
    /// The global menu's whole view, which a window that fills the screen hides.
    virtual void showMenuView(bool shown) = 0;
    virtual void SetTouchEnable(bool enable) = 0;
    /// Dims the farm, but neither the bars nor the pop-ups.
    virtual void showCurtain(bool shown) = 0;
    /// Money flies into the menu's purse.
    virtual void showMoneyEffect() = 0;
    /// Touch off, curtain up, bars hidden.
    virtual void cover() = 0;

    // Each of these ends whatever the screen was doing, the entry checks included.

    virtual void reload() = 0;
    virtual void reloadAfterQuest() = 0;
    virtual void playShows() = 0;

    // These do nothing once the farm has gone, so a command's refusal or a window's end may call them late.

    virtual Action reloader() = 0;
    virtual Action tiedToFarm(Action action) = 0;

    // The level-up shows play over the bare farm.

    const LevelShows& levelShows() const final { return windows(); }
    void clearStage() final;
    MarriageGains marriageGains() const final;
    void clearMarriageGains() final;
    Task playCoupleLevelUp(CoupleLevelUpShow& show) final;
    Task playFieldLevel(int level) final;

protected:
    ~EntryHost() = default;
};

} // namespace grelo
