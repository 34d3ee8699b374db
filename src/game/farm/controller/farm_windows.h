/*
 * Keeps the farm screen's windows in one struct, grouped by use, so that code holding the farm can
 * reach them by name. The handles are filled by SetGUI in the wiring and must not be followed
 * before that.
 */
#pragma once

#include "engine/base/handle.h"
#include "game/farm/entry/entry_host.h"

namespace grelo {

// Declared here without their headers, so including this struct does not pull in the windows; code
// that calls one includes its header.
class ActionMenuCrop;
class ActionMenuFriendList;
class ActionMenuItem;
class ActionMenuObj;
class AddFieldLevelWnd;
class AddFieldWnd;
class AddHouseWnd;
class AddWarehouseWnd;
class BirdResult;
class ContestVoteEffect;
class CoopPopUp;
class DetailWindow;
class DivorceNeglect;
class EcplanationFountainPopup;
class EventStatusEffectPop;
class FarmActionView;
class FarmDownGUI;
class FarmLeftGUI;
class FarmRightGUI;
class FarmUpGUI;
class FarmYellConfirm;
class FarmYellRecover;
class FountainConfirm;
class FriendApply;
class HarvstResult;
class InfomationBar;
class PlayVideoConfirm;
class ShopSale;
class ShortMenuMain;
class StatusDivide;
class Telop;
class WeatherForecast;
class YellResult;

/// The bars, panels and pop-ups of the farm screen, the entry checks' among them. Each is made once, hidden, in
/// farm_wiring.cpp.
struct FarmWindows : EntryWindows {
    // Bars
    Handle<ShortMenuMain> shortMenu;
    // The four side bars rise and hide together in showBars; this one also takes a kind when it
    // hides.
    Handle<FarmUpGUI> upGUI;
    Handle<FarmRightGUI> rightGUI;
    Handle<FarmLeftGUI> leftGUI;
    Handle<FarmDownGUI> downGUI;
    Handle<WeatherForecast> weatherForecast;
    Handle<EventStatusEffectPop> eventStatusEffectPop;
    Handle<Telop> telop;
    // Filled from the same reply as the telop, in readCommonData.
    Handle<ShopSale> shopSale;

    // Yells
    Handle<FarmYellConfirm> farmYellConfirm;
    Handle<YellResult> farmYellResult;
    // Same class as the one above, made with the FarmCouple kind; hideYellResult hides both.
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

    // Results
    Handle<HarvstResult> harvstResult;
    // The three harvest windows share a class, and showHarvest picks one by the kind of farm.
    Handle<HarvstResult> harvstCoupleResult;
    Handle<HarvstResult> harvstResortResult;
    Handle<BirdResult> birdResult;

    // Behind the level-up show and the couple's farm
    Handle<StatusDivide> statusDivide;
    Handle<DivorceNeglect> divorceNeglect;

    // The house and the fixed objects
    Handle<AddWarehouseWnd> addWarehouseWnd;
    Handle<AddFieldWnd> addFieldWnd;
    Handle<AddFieldLevelWnd> addFieldLevelWnd;
    Handle<AddHouseWnd> addHouseWnd;
    Handle<FountainConfirm> fountainConfirm;
    Handle<EcplanationFountainPopup> ecplanationFountainPopup;
    Handle<CoopPopUp> coopPopup;
    Handle<FriendApply> friendApply;
};

} // namespace grelo
