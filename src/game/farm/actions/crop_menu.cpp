/*
 * Builds the buttons and plates for a crop, both when it is tapped and while a batch is running.
 * mainActionOf picks the one action that the crop's state and the farm's owner call for, and the
 * mainActions table supplies its button, cost and texts. cropMenuUp shows that action with its
 * cost, while initCropMenuUp offers the alternatives to the batch in progress. Their buttons go
 * through switchTo, which stores the explanation and then has the crop start the action.
 */
#include "game/farm/actions/crop_menu.h"

#include <algorithm>
#include <array>

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/master/farm_records.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/panel_style.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/crop.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using Tunables = std::remove_cvref_t<decltype(AppDefine::tunables())>;

/// What a tap on a crop can start.
struct MainAction {
    Crop::ActionNo action;
    const char* name;
    const char* picture;
    // Names a member of the tunables rather than a number, so the cost is read when the text or
    // plate is built.
    int Tunables::*baseCost;
    /// Its explanation when a tap on the crop chooses it, and when its button does.
    const char* tapKey;
    const char* buttonKey;
};

constexpr std::array<MainAction, 3> mainActions{{
    {Crop::RID, "wormBtn", "button_003", &Tunables::FARM_TAKE_WARM_AP, "FarmActionView#503", "FarmActionView#900"},
    {Crop::HARVST, "harvestBtn", "button_004", &Tunables::FARM_HARVST_AP, "FarmActionView#541", "FarmActionView#942"},
    {Crop::WATERING, "waterBtn", "button_002", &Tunables::FARM_SPRINKLE_WATER_AP, "FarmActionView#585",
     "FarmActionView#991"},
}};

// The action must have a row in mainActions, as the result of the search is used unchecked.
// Callers rule out NONE first, and a new result of mainActionOf needs a row of its own.
const MainAction& describe(int action) {
    return *std::ranges::find(mainActions, action, &MainAction::action);
}

std::string explain(const MainFarmBase& farm, const MainAction& main, const char* key) {
    const int cost = farm.batch.apCost(AppDefine::tunables().*main.baseCost);
    return T::_(key, Crop::ACTION_EXPLAIN_EX(main.action), AppDefine::AP_NAME(), cost);
}

bool hasBirds(const Crop& crop) {
    return crop.status().birdStatus == BirdStateEnum::Existing;
}

/// NONE when the player can do nothing for this crop.
Crop::ActionNo mainActionOf(const MainFarmBase& farm, const Crop& crop) {
    const bool owns = farm.isOwnFarm();
    // Visitors can help only on the farm of a friend or spouse.
    const bool cares = owns || (farm.kind() == FarmType::Friend && (farm.isFriend || farm.isSpouse));
    if (!cares || hasBirds(crop)) return Crop::NONE;
    // The order matters: birds block everything, worms come before ripeness, and water is left for
    // a crop that is neither infested nor ripe. A ripe crop on a friend's farm gives NONE, because
    // only the owner harvests.
    if (crop.status().warmFlag) return Crop::RID;
    if (crop.isRipe()) return owns ? Crop::HARVST : Crop::NONE;
    return Crop::WATERING;
}

struct ExplainKeys {
    const char* days;
    const char* hours;
    const char* timeLeft;
    const char* guard;
};

const ExplainKeys& keysOf(CropExplainForm form) {
    static constexpr ExplainKeys tap{"FarmActionView#713", "FarmActionView#723", "FarmActionView#725",
                                     "FarmActionView#762"};
    static constexpr ExplainKeys batch{"FarmActionView#1121", "FarmActionView#1131", "FarmActionView#1133",
                                       "FarmActionView#1174"};
    return form == CropExplainForm::Tap ? tap : batch;
}

} // namespace

std::string timeLeftText(int seconds, CropExplainForm form) {
    constexpr int minute = 60, hour = 60 * minute, day = 24 * hour;
    const ExplainKeys& keys = keysOf(form);
    // The last seconds still count as a minute.
    const int left = seconds > 0 ? std::max(seconds, minute) : 0;
    // 90000 seconds give 1 day and 1 hour. Exactly 86400 is not above a day and reads as 24 hours
    // and 0 minutes, 30 seconds read as 1 minute, and zero or less gives 0 for both.
    if (left > day) return T::_(keys.days, left / day, left % day / hour);
    return T::_(keys.hours, left / hour, left % hour / minute);
}

bool FarmActionView::cropMenuUp(Crop& crop) {
    cropActionNo0 = mainActionOf(parentFarm, crop);
    // Nothing has been built or played yet, so false leaves the view as it was.
    if (cropActionNo0 == Crop::NONE) return false;
    const MainAction& main = describe(cropActionNo0);
    actExplTxt = explain(parentFarm, main, main.tapKey);
    playSE("tap");
    createCropExplain(crop, CropExplainForm::Tap);
    const Widget& button = createMainBtn(crop, cropActionNo0, main.tapKey);
    createCostBG(button, parentFarm.batch.apCost(AppDefine::tunables().*main.baseCost));
    return true;
}

void FarmActionView::initCropMenuUp(Crop& crop, int action) {
    close();
    const bool owns = parentFarm.isOwnFarm();
    const Crop::ActionNo mainAction = mainActionOf(parentFarm, crop);
    // The action already running gets no button of its own.
    if (mainAction != Crop::NONE && mainAction != action) {
        createMainBtn(crop, mainAction, describe(mainAction).buttonKey);
    }

    // Removing and using items are for the owner's growing crops. Each button is also left out
    // while its own action is running.
    if (owns && !crop.isRipe()) {
        if (action != Crop::REMOVE) {
            const Action remove = switchTo(crop, Crop::REMOVE, Crop::ACTION_EXPLAIN_EX(Crop::REMOVE));
            createBtn("removeBtn", "button_330", TypeLR::Left, 0, remove);
        }
        if (action != Crop::ITEM) createBtn("itemBtn", "button_155", TypeLR::Right, 3, crop.bind(&Crop::OnItemBtn));
    }
    // On someone else's farm the explanation appears only if the visitor can do something for the
    // crop.
    if (action != Crop::REMOVE && (owns || mainAction != Crop::NONE)) createCropExplain(crop, CropExplainForm::Batch);
}

GUI3DTextureBase& FarmActionView::createMainBtn(Crop& crop, int action, const char* key) {
    // A ripe crop has no item button, so the main button can take slot 3. Otherwise it moves to
    // slot 2.
    const MainAction& main = describe(action);
    // The lowest slot is the item button's while the crop grows.
    return createBtn(main.name, main.picture, TypeLR::Right, crop.isRipe() ? 3 : 2,
                     switchTo(crop, action, explain(parentFarm, main, key)));
}

Action FarmActionView::switchTo(Crop& crop, int action, std::string explanation) {
    // The closure holds its own copy of the explanation, since the button outlives this call. The
    // text is stored before OnActionBtn, so it is already in place while the action starts.
    return bindTo(crop, [this, &crop, action, explanation] {
        actExplTxt = explanation;
        crop.OnActionBtn(action);
    });
}

void FarmActionView::createCropExplain(const Crop& crop, CropExplainForm form) {
    using namespace PanelStyle;
    const bool tapped = form == CropExplainForm::Tap;
    const ExplainKeys& keys = keysOf(form);
    const UserPutCrop& record = crop.status();
    const auto elapsed = static_cast<float>(crop.elapsedTime());
    // The growth on record is topped up with the time elapsed since. With maxGrowth 7200, growth
    // 1800 and 600 elapsed, 4800 seconds are left, or 1 hour 20 minutes. An overdue crop gives a
    // negative number, which timeLeftText turns into 0.
    const auto left = static_cast<int>(record.maxGrowth - (record.growth + elapsed));

    // The batch's plate stands lower, clear of the information bar.
    auto& explainBG = createExplainBG(!tapped);
    const View plate = explainBG.inside();
    plate.text("explainObj0", crop.mDataCrop().name, fontSize)
        .at(0.05f, lineY, Anchor::MiddleLeft)
        .fitted(0.48f * plate.width());
    plate.text("explainObj2", T::_(keys.timeLeft, timeLeftText(left, form)), fontSize)
        .at(0.55f, lineY, Anchor::MiddleLeft)
        .fitted(0.43f * plate.width());

    // Protection ends as soon as the elapsed time reaches careTime: 600 against 600 is no longer
    // guarded.
    const bool guarded = record.careTime > elapsed;
    // The plate hangs down from the given corner, so callers pass the lower left corner of
    // whatever it goes under.
    const auto createGuard = [&](Vec2 corner) {
        const View guard = view().picture("explainSubBG", "window_001").atPoint(corner, Anchor::UpperLeft).inside();
        guard.text("explainSubObj0", AppDefine::FARM_CROP_GUARD_ITEM_NAME(), fontSize).at(0.5f, 0.72f);
        guard.text("explainSubObj1", T::_(keys.guard, ""), fontSize).at(0.5f, 0.28f);
    };
    if (tapped) {
        if (guarded) createGuard(explainBG.bounds().min());
        createTroutGauge(explainBG, crop.fieldId);
        return;
    }
    // In a batch the guard plate hangs from the gauge and not from the explanation, so the gauge
    // has to be made first to know its place.
    const Rect gauge = createTroutGauge(explainBG, crop.fieldId);
    if (guarded) createGuard(gauge.min());
}

} // namespace grelo
