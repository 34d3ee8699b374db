/*
 * Creates the farm screen's windows and cells, and gives the rest of the farm code short functions
 * to drive them, so that those callers need not include the window headers. SetGUI fills the
 * handles on the farm, and the functions after makeCell follow them without a check, so it has to
 * run first. Windows report back through actions bound to the farm, such as reload and uncover, or
 * through the farm reference they are given. Level-up shows are cleared, armed and then run
 * through checkShow.
 */
#include "game/farm/controller/farm_wiring.h"

#include "game/bonuses/farm_login_bonus_calendar.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/contests/contest_vote_effect.h"
#include "game/contests/farm_yell_confirm.h"
#include "game/contests/farm_yell_recover.h"
#include "game/contests/yell_result.h"
#include "game/couple/couple_level_up_show.h"
#include "game/couple/divorce_notices.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/couple/pending_divorce_popup.h"
#include "game/couple/spouse_harvest_result.h"
#include "game/farm/actions/action_menu_crop.h"
#include "game/farm/actions/action_menu_friend_list.h"
#include "game/farm/actions/action_menu_item.h"
#include "game/farm/actions/action_menu_obj.h"
#include "game/farm/actions/detail_window.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/actions/play_video_confirm.h"
#include "game/farm/bars/event_status_effect_pop.h"
#include "game/farm/bars/farm_down_gui.h"
#include "game/farm/bars/farm_left_gui.h"
#include "game/farm/bars/farm_right_gui.h"
#include "game/farm/bars/farm_up_gui.h"
#include "game/farm/bars/weather_forecast.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/farm/entry/farm_pop_up.h"
#include "game/farm/entry/field_ground.h"
#include "game/farm/entry/typhoon_popup.h"
#include "game/farm/house/coop_bonus.h"
#include "game/farm/house/fountain.h"
#include "game/farm/house/fountain_popups.h"
#include "game/farm/house/house_object.h"
#include "game/farm/house/install_object.h"
#include "game/farm/results/bird_result.h"
#include "game/farm/results/farm_daily_pack_result.h"
#include "game/farm/results/harvst_result.h"
#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"
#include "game/friends/friend_apply.h"
#include "game/house/upgrade_window.h"
#include "game/levels/check_farm_show.h"
#include "game/levels/level_up_show.h"
#include "game/levels/status_divide.h"
#include "game/menu/farm_show_mode_confirm.h"
#include "game/menu/short_menu_main.h"
#include "game/notices/telop.h"
#include "game/shop/farm_sweepstakes_result.h"
#include "game/shop/shop_sale.h"
#include "game/tutorial/pinned_quest.h"

namespace grelo::FarmWiring {
namespace {

// The menu comes from its own Instantiate instead of being spawned under the farm's GUI node, and
// talks to the farm through the two host actions.
void createMenu(MainFarmBase& farm) {
    farm.shortMenu = ShortMenuMain::Instantiate();
    // One switch from the menu turns both the farm's touch and its bars on or off, so the two stay
    // in step.
    farm.shortMenu->host = {.setTouch = farm.bind([&farm](bool enable) {
                                farm.SetTouchEnable(enable);
                                farm.SetGUIActive(enable);
                            }),
                            .afterItemUse = farm.bind(&MainFarmBase::reload)};
    farm.shortMenu->setActive(true);
    // The same call that showBars makes with false, so the menu starts in the state it has while
    // the bars are hidden.
    farm.shortMenu->shortMenuActive(false, true);
}

void createBars(MainFarmBase& farm) {
    Node& gui = farm.GUI;
    // The telop and the shop sale hang on the farm's own node; the bars below hang on the GUI
    // node.
    farm.telop = farm.node().spawn<Telop>("Telop");
    farm.shopSale = farm.node().spawn<ShopSale>("ShopSale");
    farm.upGUI = gui.spawn<FarmUpGUI>("FarmUpGUI", farm);
    farm.rightGUI = gui.spawn<FarmRightGUI>("FarmRightGUI", farm);
    farm.leftGUI = gui.spawn<FarmLeftGUI>("FarmLeftGUI", farm);
    farm.downGUI = gui.spawn<FarmDownGUI>("FarmDownGUI", farm);
    farm.weatherForecast = gui.spawn<WeatherForecast>("WeatherForecast", farm);
    // This pop-up is not given the farm, just the action that uncovers it.
    farm.eventStatusEffectPop =
        gui.spawn<EventStatusEffectPop>("EventStatusEffectPop", farm.bind(&MainFarmBase::uncover));
}

void createYellWindows(MainFarmBase& farm) {
    Node& gui = farm.GUI;
    farm.farmYellConfirm = gui.spawn<FarmYellConfirm>("FarmYellConfirm", farm);
    // The recovery window gets two separate ways back: uncovering the farm when it closes, and a
    // reload for when the farm's data must be fetched again.
    farm.farmYellRecover = gui.spawn<FarmYellRecover>(
        "FarmYellRecover", FarmYellRecover::Host{.onClose = farm.bind(&MainFarmBase::uncover),
                                                 .reload = farm.bind(&MainFarmBase::reload)});
    // One class serves both results, and the kind passed here tells them apart.
    farm.farmYellResult = gui.spawn<YellResult>("FarmYellResult", YellResult::Kind::Farm);
    farm.farmYellResultCouple = gui.spawn<YellResult>("FarmYellResultCouple", YellResult::Kind::FarmCouple);
    farm.contestVoteEffect = gui.spawn<ContestVoteEffect>("ContestVoteEffect");
}

void createActionWindows(MainFarmBase& farm) {
    // Spawned under GUIBtn, unlike the other action windows, which go under GUI.
    farm.farmActionView = farm.GUIBtn.spawn<FarmActionView>("FarmActionView", farm);
    farm.infoBar = farm.GUI.spawn<InfomationBar>("InfomationBar", farm);
    farm.actMenuCrop = farm.GUI.spawn<ActionMenuCrop>("ActionMenuCrop", farm);
    farm.actMenuItem = farm.GUI.spawn<ActionMenuItem>("ActionMenuItem", farm);
    farm.actMenuObj = farm.GUI.spawn<ActionMenuObj>("ActionMenuObj", farm);
    farm.actMenuFriendList = farm.GUI.spawn<ActionMenuFriendList>("ActionMenuFriendList", farm);
    farm.detailWnd = farm.GUI.spawn<DetailWindow>("DetailWindow");
    farm.playVideoConfirm = farm.GUI.spawn<PlayVideoConfirm>("PlayVideoConfirm", farm);
}

void createResultWindows(MainFarmBase& farm) {
    using enum HarvstResult::Kind;
    Node& gui = farm.GUI;
    // The kind given here has to match the choice in showHarvest, which picks the window by the
    // kind of farm.
    farm.harvstResult = gui.spawn<HarvstResult>("HarvstResult", farm, Single);
    farm.harvstCoupleResult = gui.spawn<HarvstResult>("HarvstCoupleResult", farm, Couple);
    farm.harvstResortResult = gui.spawn<HarvstResult>("HarvstResortResult", farm, Resort);
    farm.birdResult = gui.spawn<BirdResult>("BirdResult");
    farm.farmDailyPackResult = gui.spawn<FarmDailyPackResult>("FarmDailyPackResult");
    farm.farmLoginBonusSeries = gui.spawn<FarmLoginBonusSeries>("FarmLoginBonusSeries");
    farm.farmLoginBonusTotal = gui.spawn<FarmLoginBonusTotal>("FarmLoginBonusTotal");
    // The total window must exist by now, because its handle is followed here to pass the window
    // itself. The calendar is also given the farm's loginBonusList.
    farm.farmLoginBonusCalendar =
        gui.spawn<FarmLoginBonusCalendar>("FarmLoginBonusCalendar", farm.loginBonusList, *farm.farmLoginBonusTotal);
}

void createEntryWindows(MainFarmBase& farm) {
    Node& gui = farm.GUI;
    farm.checkPopup = gui.spawn<CheckFarmPopup>("CheckFarmPopup", farm);
    farm.checkShow = gui.spawn<CheckFarmShow>("CheckFarmShow", farm);
    // Made before the level-up show, which is handed this window on the next line. Its action
    // reloads the farm.
    farm.statusDivide = gui.spawn<StatusDivide>("StatusDivide", farm.bind(&MainFarmBase::reload));
    farm.levelUpShow = gui.spawn<LevelUpShow>("LevelUpShow", *farm.statusDivide);
    // The ground is a component on the farm's node, not a window. It is added first because the
    // field level show takes its address.
    auto& ground = farm.node().add<FieldGround>(farm.camera, farm.backLand);
    farm.fieldLevelShow = gui.spawn<FieldLevelShow>("FieldLevelShow", farm.kind(), &ground);
    farm.farmPopUp = gui.spawn<FarmPopUp>("FarmPopUp");
    farm.typhoonPopup = gui.spawn<TyphoonPopup>("TyphoonPopup");
    farm.farmSweepstakesResult = gui.spawn<FarmSweepstakesResult>("FarmSweepstakesResult");
}

void createRelationWindows(MainFarmBase& farm) {
    using enum PendingDivorcePopup::Side;
    Node& gui = farm.GUI;
    // Hiding the application window uncovers the farm, so whoever covers the farm before showing
    // it need not undo that.
    farm.friendApply =
        gui.spawn<FriendApply>("FriendApply", FriendApply::Host{.onHide = farm.bind(&MainFarmBase::uncover)});
    farm.marriageLevelUpPop = gui.spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    farm.coupleLevelUpShow = gui.spawn<CoupleLevelUpShow>("CoupleLevelUpShow");
    farm.spouseHarvestResult = gui.spawn<SpouseHarvestResult>("SpouseHarvestResult");
    // Applicant and partner see the same class of pop-up, told apart by the side passed in.
    farm.divorceApplyConfirm = gui.spawn<PendingDivorcePopup>("DivorceApplyConfirm", Applicant);
    farm.divorceInviteRequest = gui.spawn<PendingDivorcePopup>("DivorceInviteRequest", Partner);
    farm.divorceEnacted = gui.spawn<DivorceEnacted>("DivorceEnacted");
    farm.divorceNeglect = gui.spawn<DivorceNeglect>("DivorceNeglect");
}

// Of these windows, the fountain confirmation and the coop pop-up are given the farm; the others
// are spawned with a name alone.
void createHouseWindows(MainFarmBase& farm) {
    Node& gui = farm.GUI;
    farm.addWarehouseWnd = gui.spawn<AddWarehouseWnd>("AddWarehouseWnd");
    farm.addFieldWnd = gui.spawn<AddFieldWnd>("AddFieldWnd");
    farm.addFieldLevelWnd = gui.spawn<AddFieldLevelWnd>("AddFieldLevelWnd");
    farm.addHouseWnd = gui.spawn<AddHouseWnd>("AddHouseWnd");
    farm.fountainConfirm = gui.spawn<FountainConfirm>("FountainConfirm", farm);
    farm.ecplanationFountainPopup = gui.spawn<EcplanationFountainPopup>("EcplanationFountainPopup");
    farm.coopPopup = gui.spawn<CoopPopUp>("CoopPopUp", farm);
}

} // namespace

// Needs the farm's GUI and GUIBtn nodes, and its camera and back land, to be ready. The windows
// that depend on one another are made within the same helper, in the order they need. Each call
// spawns a new set and overwrites the handles, so one call per farm is enough.
void SetGUI(MainFarmBase& farm) {
    createActionWindows(farm);
    createBars(farm);
    createYellWindows(farm);
    createResultWindows(farm);
    createEntryWindows(farm);
    createRelationWindows(farm);
    createHouseWindows(farm);
    createMenu(farm);
}

// Adds the component that matches the cell's identity to the node and returns it as a
// FarmCollider, the type under which FarmTouch looks cells up. The kind is tried first, and the
// object's name decides just for what is left. A name that matches neither case gets a plain
// FarmCollider.
FarmCollider& makeCell(MainFarmBase& farm, Node& node, const FarmCollider::Identity& identity) {
    using enum FarmCollider::Kind;
    // The using enum above brings in enumerators with the same names as the cell classes, so the
    // classes need the grelo:: prefix here.
    if (identity.kind == Soil) return node.add<grelo::Soil>(farm);
    if (identity.kind == Field) return node.add<grelo::Field>(farm);
    if (identity.kind == Crop) return node.add<grelo::Crop>(farm);
    if (identity.kind == InstallObject) return node.add<grelo::InstallObject>(farm);
    if (identity.kind == HouseObject) return node.add<grelo::HouseObject>(farm);
    if (identity.objectKind == "Fountain") return node.add<FixedObject_Fountain>(farm);
    if (identity.objectKind == "CoopBonusSignboard") return node.add<FixedObject_CoopBonusSignboard>(farm);
    return node.add<FarmCollider>();
}

// Bars

void showBars(MainFarmBase& farm, bool active, int upKind) {
    // upKind matters just for hiding, where the upper bar takes it; when the bars rise it is
    // ignored.
    if (active) {
        farm.upGUI->Rise();
        farm.rightGUI->Rise();
        farm.leftGUI->Rise();
        farm.downGUI->Rise();
    } else {
        farm.upGUI->Hide(upKind);
        farm.rightGUI->Hide();
        farm.leftGUI->Hide();
        farm.downGUI->Hide();
    }
    // The short menu follows the same flag as the four bars, so it cannot stay behind when they
    // go.
    farm.shortMenu->shortMenuActive(active, true);
}

// Switches the menu's view alone. FarmTouch calls this beside SetGUIActive, and decides from
// isMenuViewShown whether a long tap shows or hides the bars.
void showMenuView(MainFarmBase& farm, bool active) {
    farm.shortMenu->shortMenuViewActive(active);
}

bool isMenuViewShown(MainFarmBase& farm) {
    return farm.shortMenu->isViewActive();
}

// The call-out belongs to the pinned quest on the right bar. Accepted taps and long taps both end
// here, whatever else they did.
void hideCallOut(MainFarmBase& farm) {
    farm.rightGUI->pinnedQuest.hideCallOut();
}

void showWeather(MainFarmBase& farm, WeatherEnum weather) {
    farm.rightGUI->changeWeatherIcon(weather);
}

// Both bars get the whole reply and take their own part from it.
void readCommonData(MainFarmBase& farm, const Json& reply) {
    farm.telop->setData(reply);
    farm.shopSale->setData(reply);
}

void applyDisplayMode() {
    FarmShowModeConfirm::showDefineSetting();
}

// Results

void showHarvest(MainFarmBase& farm, std::int64_t money, std::int64_t sale, Action onEnd) {
    // Couple and resort farms show the money of the reply, the others the sum of the sold rows.
    // With money 500 and sale 150, a couple's farm shows 500 and an ordinary one 150. A single
    // branch runs, so onEnd is moved once.
    switch (farm.kind()) {
    case FarmType::Couple: farm.harvstCoupleResult->show(money, std::move(onEnd)); break;
    case FarmType::Resort: farm.harvstResortResult->show(money, std::move(onEnd)); break;
    default: farm.harvstResult->show(sale, std::move(onEnd)); break;
    }
    // Follows the money and not the sale, on any kind of farm, so a harvest that brought no money
    // plays no effect even if the window shows a sale above zero.
    if (money > 0) farm.shortMenu->showStartFarmHarvestMoneyEffect();
}

// Reads the damage from the farm's report, so the merged rows must be stored there before the
// call, as getRequestBirdCrop does.
void showBirds(MainFarmBase& farm, Action onEnd) {
    farm.birdResult->show(farm.cropBirdInfoList, std::move(onEnd));
}

// Entry checks and shows

Task runEntryChecks(MainFarmBase& farm) {
    // The task is handed on to the caller, which decides when to await it; the same goes for
    // runShows.
    return farm.checkPopup->checkMyPagePopup();
}

Task runShows(MainFarmBase& farm) {
    return farm.checkShow->checkFarmShow();
}

// Belongs before the arming calls: readExperience clears as it starts on a reply, and
// setResultLevelUp arms later. The other way round, the new level-up would be lost.
void clearShows(MainFarmBase& farm) {
    farm.checkShow->setClear();
}

void armLevelUpShow(MainFarmBase& farm) {
    farm.checkShow->armLevelUp();
}

// Armed independently of the user's level-up, so one reply can arm both.
void armCoupleLevelUpShow(MainFarmBase& farm) {
    farm.checkShow->armCoupleLevelUp();
}

// Yells

void showYell(MainFarmBase& farm, bool rewarded) {
    // The effect plays at the lower bar's yell position and needs a reward, while the bar's info
    // is set again after each yell. The contest's new ticket and score must be stored before this
    // call.
    if (rewarded) farm.contestVoteEffect->play(farm.downGUI->yellEffectPos, LayerName::GUI);
    farm.downGUI->setInfo();
}

// Hides both windows without asking which one was shown, so callers need not know whether the yell
// went to a farm or a couple.
void hideYellResult(MainFarmBase& farm) {
    farm.farmYellResult->Hide();
    farm.farmYellResultCouple->Hide();
}

// onEnd carries what follows the pop-up; for a yell that is closeYell, which uncovers and reloads
// the farm.
void showMarriageLevelUp(MainFarmBase& farm, Action onEnd) {
    farm.marriageLevelUpPop->show(std::move(onEnd));
}

} // namespace grelo::FarmWiring
