/*
 * Builds the land level switch, and beside it two shortcuts on the player's own couple farm or an
 * arrow at a cell during the field steps of the tutorial on the single farm. `InitView` makes the
 * switch first, since `buildShortcuts` measures it to place the other buttons. The switch holds no
 * state of its own: `OnTrout` flips the flag kept by the cells and `showTroutState` paints the
 * button from it.
 */
#include "game/farm/bars/farm_left_gui.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/layers.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/guided_cell.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/destinations.h"

namespace grelo {
namespace {

constexpr float slideDistance = 110;
constexpr float arrowScale = 0.25f;

int playerId() {
    return AppFunc::getUserData().m_user.id;
}

bool isFieldWork(TutorialQuestKind step) {
    using enum TutorialQuestKind;
    return step == Plow || step == Plant || step == Harvest || step == ReviewPlant || step == ReviewHarvest;
}

} // namespace

FarmLeftGUI::FarmLeftGUI(MainFarmBase& farm) : FarmBar(farm, {-slideDistance, 0}) {}

void FarmLeftGUI::InitView(const View& view) {
    auto& trout = barButton(view, "troutBtn", "button_323_0", bind(&FarmLeftGUI::OnTrout));
    trout.at(0.107f, 0.248f, Anchor::MiddleRight).moved(0, -0.1f * trout.size().y);
    troutBtn = trout;
    showTroutState();

    const AppGameData& game = AppFunc::getGameData();
    if (parentFarm.kind() == FarmType::Couple && game.m_selectUserId == playerId()) buildShortcuts(view);
    if (parentFarm.kind() == FarmType::Single && isFieldWork(game.m_tutorialKindId)) buildTutorialArrow(view);
}

void FarmLeftGUI::buildShortcuts(const View& view) {
    // False also when the player is not among the owners, which then gives the picture
    // `button_077`.
    const bool isHusband = std::ranges::any_of(parentFarm.farmOwnerList, [](const FarmOwnerUser& owner) {
        return owner.userId == playerId() && owner.part == PartEnum::Husband;
    });
    const Vec2 size = troutBtn->size();
    const Vec2 right = view.at(0.107f, 0.248f) - Vec2(0, 0.1f * size.y);
    // The switch's box, worked out from the middle of its right edge: with a size of 100 by 80 and
    // that point at (300, 200), it is {200, 160, 100, 80}.
    const Rect land{right.x - size.x, right.y - size.y / 2, size.x, size.y};
    auto& own = barButton(view, "myFarm", "button_079", [] { goToOwnFarm(FarmType::Single); });
    own.atPoint({land.x - 0.046f * land.width, land.yMax() + 1.9229f * land.height}, Anchor::LowerLeft);
    auto& partner =
        barButton(view, "friendFarm", isHusband ? "button_078" : "button_077", bind(&FarmLeftGUI::OnPartner));
    // Hung from the top of `own` and lowered by 0.9229 of its own height, so two buttons of equal
    // height overlap by about 8 percent.
    partner.on(own, 0.5f, 1, Anchor::UpperCenter).moved(0, -0.9229f * partner.size().y);
}

void FarmLeftGUI::buildTutorialArrow(const View& view) {
    const std::optional<int> target = guidedCell(parentFarm);
    // Without a cell to point at, no arrow is made.
    if (!target) return;

    // The farm's camera draws it, so that it stays with the cell.
    Node& arrow = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node();
    const Vec2 cell = parentFarm.cells[*target].collider->node().worldPosition();
    arrow.name = "tutoCursor";
    arrow.scale = Vec2(arrowScale);
    // The arrow's tip is its upper left corner, which this puts inside the cell. Half a cell's width and a whole cell's
    // height off the centre, it would land in the next cell.
    arrow.moveTo(cell + parentFarm.cells.layout().cellSize() * Vec2(0.25f, -0.5f));
    arrow.SetLayerRecursively(LayerName::IgnoreRaycast);
}

void FarmLeftGUI::showTroutState() {
    troutBtn->changeFaces(parentFarm.cells.isTroutViewFlag() ? "button_323_1" : "button_323_0");
}

void FarmLeftGUI::OnTrout() {
    parentFarm.cells.setTroutAnimatioIsActive(!parentFarm.cells.isTroutViewFlag());
    // Called after the flip, as it reads the flag back from the cells.
    showTroutState();
}

void FarmLeftGUI::OnPartner() {
    AppFunc::getGameData().m_profileKind = ProfileKind::None;
    goToFarm(FarmType::Friend, parentFarm.userData.partnerUserId);
}

} // namespace grelo
