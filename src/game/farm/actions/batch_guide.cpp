/*
 * Guides the player through the batch steps of the beginner quests with two arrows, one over the
 * farm and one at the finish button. begin arms the guide only on a single farm and during a
 * fitting step. After that, onStep compares the number of marked cells with what the step asks for
 * and shows one arrow or the other. end hides both and may be called at any time.
 */
#include "game/farm/actions/batch_guide.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <optional>

#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/layers.h"
#include "game/data/app_game_data.h"
#include "game/farm/actions/guided_cell.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/crop.h"

namespace grelo {
namespace {

// A full circle takes about 52 steps.
constexpr float degreesPerFrame = 7;

/// Nothing outside the quest steps that are about a batch.
std::optional<bool> isEnough(int markedCells) {
    constexpr int lessonCells = 4;
    switch (AppFunc::getGameData().m_tutorialKindId) {
    // Ploughing wants exactly four cells: with a fifth marked, the circling arrow returns. The
    // review steps accept five.
    case TutorialQuestKind::Plow: return markedCells == lessonCells;
    case TutorialQuestKind::Plant:
    case TutorialQuestKind::Harvest: return markedCells > 0;
    case TutorialQuestKind::ReviewPlant:
    case TutorialQuestKind::ReviewHarvest: return markedCells >= lessonCells;
    default: return std::nullopt;
    }
}

} // namespace

bool isSowingLesson() {
    const TutorialQuestKind step = AppFunc::getGameData().m_tutorialKindId;
    return step == TutorialQuestKind::Plant || step == TutorialQuestKind::ReviewPlant;
}

Node& pointAt(const View& view, const Widget& target, Vec2 place) {
    Node& arrow = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node();
    arrow.name = "tutoCursor";
    arrow.scale = Vec2(0.75f);
    view.within(target.bounds()).adopt(arrow, place.x, place.y);
    return arrow;
}

BatchGuide::BatchGuide(const View& view, MainFarmBase& farm, const Widget& endBtn) : farm_(farm) {
    // It belongs to the farm's world, so that it follows the camera.
    auto& circling = View(farm.GUI).picture("tutoCursor", "Animation/arrow/Texture/arrow");
    tutoCursor = circling.fitted(0.6f * Vec2(farm.cells.layout().cellSize().x)).layer(LayerName::IgnoreRaycast);
    tutoCursorActionFinish = pointAt(view, endBtn, {0.4f, -0.3f});
    tutoCursorActionFinish->name = "tutoCursorActionFinish";
    tutoCursorActionFinish->SetLayerRecursively(LayerName::BackCurtain);
    // Both arrows are built visible, so they are put away until begin.
    end();
}

void BatchGuide::begin() {
    end();
    // The count of 0 does not matter here; the call only asks whether the step has a rule at all.
    tutoCursorMoveFlg = farm_.kind() == FarmType::Single && isEnough(0).has_value();
}

void BatchGuide::end() {
    tutoCursorMoveFlg = false;
    tutoCursor->hide();
    tutoCursorActionFinish->setActive(false);
}

void BatchGuide::onStep() {
    if (!tutoCursorMoveFlg) return;
    const ActionBatch& batch = farm_.batch;
    // Ploughing and sowing are both the first action of their class.
    if (batch.actionNo != 0 && batch.actionNo != Crop::HARVST) {
        tutoCursor->hide();
        tutoCursorActionFinish->setActive(false);
    } else if (const std::optional<bool> enough = isEnough(batch.actionCount)) {
        tutoCursor->show(!*enough);
        // The early return keeps tutoCursorMove from moving an arrow that has just been hidden.
        if (*enough) return tutoCursorActionFinish->setActive(true);
        tutoCursorMove();
    }
}

void BatchGuide::tutoCursorMove() {
    const std::optional<int> cell = guidedCell(farm_);
    if (!cell) return tutoCursor->hide();
    // The arrow's tip is its upper left corner.
    const FarmLayout& layout = farm_.cells.layout();
    const float angle = glm::radians(circleDir);
    const Vec2 circling = 0.15f * layout.cellSize() * Vec2(std::cos(angle), std::sin(angle));
    tutoCursor->atPoint(Vec2(layout.ConvertFieldIDToPosition(*cell)) + circling, Anchor::UpperLeft);
    // The angle stays above 0 and at most 360. From 90 it falls by 7 to 6 after twelve steps, and
    // then starts again at 360.
    circleDir = circleDir > degreesPerFrame ? circleDir - degreesPerFrame : 360;
}

} // namespace grelo
