#pragma once

#include <optional>

namespace grelo {

class MainFarmBase;

/// The cell at which the arrows of the beginner quests point: one on which the lesson's work is still to be done.
std::optional<int> guidedCell(MainFarmBase& farm);

} // namespace grelo
