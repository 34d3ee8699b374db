#pragma once

#include <optional>

namespace grelo {

class FarmCells;

/// The cell at which the arrows of the beginner quests point.
std::optional<int> guidedCell(FarmCells& farm);

} // namespace grelo
