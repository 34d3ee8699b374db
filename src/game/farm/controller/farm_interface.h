#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/farm/cells/farm_collider.h"

namespace grelo {

class Crop;
class Field;
class MainFarmBase;
class Soil;

/// Every call from the farm's controller to its bars, panels and pop-ups.
namespace FarmInterface {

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

// Batches

enum class BarColor { White, Yellow };

/// Brings the information bar in.
void raiseInfoBar(MainFarmBase& farm, BarColor color, const std::string& text, int fontSize);
/// Changes its text and keeps its colour.
void explain(MainFarmBase& farm, const std::string& text, int fontSize);
/// Turns it red.
void explainShortage(MainFarmBase& farm, const std::string& text);
void hideInfoBar(MainFarmBase& farm);

/// The action that a tap on the crop begins, or nothing when the player has no business with it.
std::optional<int> mainCropAction(Crop& crop);
// The panel beside a running batch
void showCropPanel(Crop& crop, int action);
void showFieldPanel(Field& field, int action);
void showSoilPanel(Soil& soil);
/// With the setup mode selected.
void showDecorationPanel(Soil& soil);
void closePanel(MainFarmBase& farm);

// Their buttons lead to the cell's `On...` handlers.
void openSeedList(Field& field);
void openItemList(Crop& crop);
void openDecorationList(Soil& soil);
/// The three lists and the detail window.
void hidePickLists(MainFarmBase& farm);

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

} // namespace FarmInterface
} // namespace grelo
