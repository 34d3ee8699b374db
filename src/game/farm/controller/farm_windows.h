#pragma once

#include "engine/base/handle.h"

namespace grelo {

class ActionMenuCrop;
class ActionMenuFriendList;
class ActionMenuItem;
class ActionMenuObj;
class AddFieldLevelWnd;
class AddFieldWnd;
class AddWarehouseWnd;
class BirdResult;
class CheckFarmPopup;
class CheckFarmShow;
class ContestVoteEffect;
class CoopPopUp;
class CoupleLevelUpShow;
class DetailWindow;
class DivorceEnacted;
class DivorceNeglect;
class EcplanationFountainPopup;
class EventStatusEffectPop;
class FarmActionView;
class FarmDailyPackResult;
class FarmDownGUI;
class FarmLeftGUI;
class FarmLoginBonusCalendar;
class FarmLoginBonusSeries;
class FarmLoginBonusTotal;
class FarmPopUp;
class FarmRightGUI;
class FarmSweepstakesResult;
class FarmUpGUI;
class FarmYellConfirm;
class FarmYellRecover;
class FieldLevelShow;
class FountainConfirm;
class FriendApply;
class HarvstResult;
class InfomationBar;
class LevelUpShow;
class MarriageLevelUpPop;
class PendingDivorcePopup;
class PlayVideoConfirm;
class ShopSale;
class ShortMenuMain;
class SpouseHarvestResult;
class StatusDivide;
class Telop;
class TyphoonPopup;
class WeatherForecast;
class YellResult;

/// The bars, panels and pop-ups of the farm screen. Each is made once, hidden, in farm_wiring.cpp.
struct FarmWindows {
    // Bars
    Handle<ShortMenuMain> shortMenu;
    Handle<FarmUpGUI> upGUI;
    Handle<FarmRightGUI> rightGUI;
    Handle<FarmLeftGUI> leftGUI;
    Handle<FarmDownGUI> downGUI;
    Handle<WeatherForecast> weatherForecast;
    Handle<EventStatusEffectPop> eventStatusEffectPop;
    Handle<Telop> telop;
    Handle<ShopSale> shopSale;

    // Yells
    Handle<FarmYellConfirm> farmYellConfirm;
    Handle<YellResult> farmYellResult;
    Handle<YellResult> farmYellResultCouple;
    Handle<FarmYellRecover> farmYellRecover;
    Handle<ContestVoteEffect> contestVoteEffect;

    // Actions
    Handle<FarmActionView> farmActionView;
    Handle<InfomationBar> infoBar;
    Handle<ActionMenuCrop> actMenuCrop;
    Handle<ActionMenuObj> actMenuObj;
    Handle<ActionMenuItem> actMenuItem;
    Handle<ActionMenuFriendList> actMenuFriendList;
    Handle<DetailWindow> detailWnd;
    Handle<PlayVideoConfirm> playVideoConfirm;

    // Results and bonuses
    Handle<HarvstResult> harvstResult;
    Handle<HarvstResult> harvstCoupleResult;
    Handle<HarvstResult> harvstResortResult;
    Handle<BirdResult> birdResult;
    Handle<FarmLoginBonusSeries> farmLoginBonusSeries;
    Handle<FarmLoginBonusTotal> farmLoginBonusTotal;
    Handle<FarmLoginBonusCalendar> farmLoginBonusCalendar;
    Handle<FarmDailyPackResult> farmDailyPackResult;
    Handle<FarmSweepstakesResult> farmSweepstakesResult;

    // Entry checks and shows
    Handle<CheckFarmPopup> checkPopup;
    Handle<CheckFarmShow> checkShow;
    Handle<LevelUpShow> levelUpShow;
    Handle<CoupleLevelUpShow> coupleLevelUpShow;
    Handle<FieldLevelShow> fieldLevelShow;
    Handle<StatusDivide> statusDivide;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;
    Handle<SpouseHarvestResult> spouseHarvestResult;
    Handle<PendingDivorcePopup> divorceApplyConfirm;
    Handle<PendingDivorcePopup> divorceInviteRequest;
    Handle<DivorceEnacted> divorceEnacted;
    Handle<DivorceNeglect> divorceNeglect;
    Handle<FarmPopUp> farmPopUp;
    Handle<TyphoonPopup> typhoonPopup;

    // The house and the fixed objects
    Handle<AddWarehouseWnd> addWarehouseWnd;
    Handle<AddFieldWnd> addFieldWnd;
    Handle<AddFieldLevelWnd> addFieldLevelWnd;
    Handle<FountainConfirm> fountainConfirm;
    Handle<EcplanationFountainPopup> ecplanationFountainPopup;
    Handle<CoopPopUp> coopPopup;
    Handle<FriendApply> friendApply;
};

} // namespace grelo
