#pragma once

#include <cstdint>

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/farm/cells/farm_collider.h"

namespace grelo {

class MainFarmBase;

/// Where the farm's controller makes its bars and pop-ups, and what it asks of them. Other folders use farm_screen.h.
namespace FarmWiring {

/// Makes everything in FarmWindows.
void SetGUI(MainFarmBase& farm);
/// Adds the behaviour of a cell to its new node.
FarmCollider& makeCell(MainFarmBase& farm, Node& node, const FarmCollider::Identity& identity);

// Bars

void showBars(MainFarmBase& farm, bool active, int upKind);
/// The global menu's whole view, as opposed to its buttons.
void showMenuView(MainFarmBase& farm, bool active);
bool isMenuViewShown(MainFarmBase& farm);
void hideCallOut(MainFarmBase& farm);
void showWeather(MainFarmBase& farm, WeatherEnum weather);
/// The ticker and the sale, from the reply of "user.get_common_data".
void readCommonData(MainFarmBase& farm, const Json& reply);
/// Sets the zoom factors from the stored display mode.
void applyDisplayMode();

// Results

/// `money` is the reply's; `sale` is the total of the rows that were sold at once.
void showHarvest(MainFarmBase& farm, std::int64_t money, std::int64_t sale, Action onEnd);
void showBirds(MainFarmBase& farm, Action onEnd);

// Entry checks and shows

/// Ends when nothing is left to show. An item may instead reload the farm, which stops the task.
Task runEntryChecks(MainFarmBase& farm);
/// Plays the pending shows one after another.
Task runShows(MainFarmBase& farm);
void clearShows(MainFarmBase& farm);
void armLevelUpShow(MainFarmBase& farm);
void armCoupleLevelUpShow(MainFarmBase& farm);

// Yells

void showYell(MainFarmBase& farm, bool rewarded);
void hideYellResult(MainFarmBase& farm);
void showMarriageLevelUp(MainFarmBase& farm, Action onEnd);

} // namespace FarmWiring
} // namespace grelo
