#include "game/farm/actions/guided_cell.h"

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"

namespace grelo {
namespace {

/// In the middle of the smallest farm. A newcomer's farm has 18 cells, so one fixed cell further out would leave the
/// lessons without an arrow, and a fixed cell may be done already while the lesson's work goes on.
constexpr int firstChoice = 7;

FarmCollider::Kind kindWorkedOn(TutorialQuestKind lesson) {
    switch (lesson) {
    case TutorialQuestKind::Plow: return FarmCollider::Kind::Soil;
    case TutorialQuestKind::Plant:
    case TutorialQuestKind::ReviewPlant: return FarmCollider::Kind::Field;
    default: return FarmCollider::Kind::Crop;
    }
}

} // namespace

std::optional<int> guidedCell(MainFarmBase& farm) {
    const FarmCollider::Kind wanted = kindWorkedOn(AppFunc::getGameData().m_tutorialKindId);
    const int count = static_cast<int>(farm.cells.all().size());
    for (int step = 0; step < count; ++step) {
        const int id = (firstChoice + step) % count;
        const auto& cell = farm.cells[id].collider;
        if (cell && cell->kind == wanted && !(farm.batch.running() && farm.batch.isAction(id))) return id;
    }
    return std::nullopt;
}

} // namespace grelo
