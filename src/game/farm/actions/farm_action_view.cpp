/*
 * Fills the action panel with buttons and plates for a tapped field or soil cell. The menu methods
 * first empty the panel through close, then add widgets through small create helpers that place
 * them by side and slot or relative to another widget. Button presses go straight to the handlers
 * of the Field or Soil passed in. AP costs come from the farm's batch, and the field count from
 * the user data.
 */
#include "game/farm/actions/farm_action_view.h"

#include <array>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/core/layers.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/panel_style.h"
#include "game/farm/cells/trout_level_gauge.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"

namespace grelo {
namespace {

using TypeLR = FarmActionView::TypeLR;

// As a fraction of the view's height: a lowered plate hangs 1 - 0.79 = 0.21 below the top edge.
constexpr float loweredPlateY = 0.79f;

struct Slot {
    Vec2 place;
    Anchor anchor;
};

// Places are fractions of the view, with y growing upwards. Right slots run from 0 at the top
// (0.70) to 3 at the bottom (0.16). On the left, slot 1 is the upper place and any other slot the
// lower. Back ignores the slot.
Slot slotOf(TypeLR side, int slot) {
    constexpr std::array rightY{0.70f, 0.52f, 0.34f, 0.16f};
    constexpr std::array<Vec2, 5> centre{{{0.8f, 0.45f}, {0.2f, 0.45f}, {0.5f, 0.35f}, {0.5f, 0.55f}, {0.8f, 0.9f}}};
    // The side buttons touch the screen's edges; where one meets the status panel, the layers decide.
    switch (side) {
    case TypeLR::Right: return {{1, at(rightY, slot)}, Anchor::MiddleRight};
    case TypeLR::Left: return {{0, slot == 1 ? 0.34f : 0.16f}, Anchor::MiddleLeft};
    case TypeLR::Back: return {{1, 1}, Anchor::UpperRight};
    case TypeLR::Center: break;
    }
    return {at(centre, slot), Anchor::MiddleCenter};
}

} // namespace

FarmActionView::FarmActionView(MainFarmBase& farm) : parentFarm(farm) {
    node().layer = LayerName::GUI;
    node().setWorldPosition({0, 0, PanelStyle::depth});
}

void FarmActionView::close() {
    view().clear();
}

// The anchor matches the side, so a button at x = 1 lies inward from the right edge instead of
// being centred on it.
GUI3DTextureBase& FarmActionView::createBtn(std::string name, std::string_view picture, TypeLR side, int slot,
                                            Action action) {
    const auto [place, anchor] = slotOf(side, slot);
    return view().button(std::move(name), picture, std::move(action)).at(place.x, place.y, anchor);
}

void FarmActionView::createBackBtn(Action action) {
    createBtn("backBtn", "button_010", TypeLR::Back, 0, std::move(action));
}

GUI3DTextureBase& FarmActionView::createExplainBG(bool lowered) {
    return view().picture("explainBG", "parts_149_0").at(0, lowered ? loweredPlateY : 1, Anchor::UpperLeft);
}

// Returns the area the gauge takes up, centred on its node, for callers that place something about
// it; fieldMenuUp ignores it.
Rect FarmActionView::createTroutGauge(const Widget& plate, int fieldId) {
    auto& gauge = view().add<TroutLevelGauge>("TroutLevelGauge", AppFunc::getUserData().getUserField(fieldId));
    gauge.placeBelow(plate);
    return Rect::around(Vec2(gauge.node().position), gauge.getScale());
}

void FarmActionView::createCostBG(const Widget& button, int cost) {
    const View costBG = view().picture("costBG", "parts_001").above(button).inside();
    costBG.text("costObj", fmt::format("{} - {}", AppDefine::AP_NAME(), cost), PanelStyle::fontSize)
        .at(0.6f, 0.5f)
        .fitted(0.68f * costBG.width());
}

GUI3DTextureBase& FarmActionView::createPlantBtn(Field& field) {
    return createBtn("plantBtn", "button_001", TypeLR::Right, 3, field.bind(&Field::OnPlantBtn));
}

// Both keys receive the same three values in this order: the field name, the fields the farm has,
// and the most it may have.
GUI3DTextureBase& FarmActionView::createFieldCount(const char* key, bool lowered) {
    const AppUserData& user = AppFunc::getUserData();
    const std::string count = T::_(key, AppDefine::FIELD_NAME(), user.getFarmFieldNum(), user.m_user.farmMax);
    auto& explainBG = createExplainBG(lowered);
    explainBG.inside().text("explainObj0", count, PanelStyle::fontSize).at(0.5f, PanelStyle::lineY);
    return explainBG;
}

void FarmActionView::fieldMenuUp(Field& field) {
    close();
    createBackBtn(field.bind(&Field::OnBackBtn));
    auto& plantBtn = createPlantBtn(field);
    createBtn("treadBtn", "button_005", TypeLR::Left, 0, field.bind(&Field::OnTreadBtn));
    // Kept by reference because the gauge hangs below this plate, so the plate has to be made
    // first.
    const auto& explainBG = createFieldCount("FarmActionView#258", false);
    createCostBG(plantBtn, parentFarm.batch.apCost(AppDefine::tunables().FARM_SOW_THE_SEED_AP));
    createTroutGauge(explainBG, field.fieldId);
}

// The action is the one the running batch performs. While planting, the panel offers treading
// alone, with no cost or count; for other actions it offers planting, with its cost and a lowered
// count plate.
void FarmActionView::initFieldMenuUp(Field& field, int action) {
    close();
    if (action == Field::PLANT) {
        createBtn("treadBtn", "button_005", TypeLR::Left, 0, field.bind(&Field::OnTreadBtn));
        return;
    }
    createCostBG(createPlantBtn(field), parentFarm.batch.apCost(AppDefine::tunables().FARM_SOW_THE_SEED_AP));
    createFieldCount("FarmActionView#367", true);
}

// Uses the lowest right slot, the same place as the plant button of a field.
void FarmActionView::initSoilMenuUp(Soil& soil) {
    close();
    createBtn("objectBtn", "button_008", TypeLR::Right, 3, soil.bind(&Soil::OnObjectBtn));
}

} // namespace grelo
