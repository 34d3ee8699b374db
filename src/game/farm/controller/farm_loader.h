#pragma once

#include "engine/io/json.h"
#include "engine/scene/task.h"
#include "game/data/kinds.h"

namespace grelo {

class Command;
class MainFarmBase;

/// The three fetches of a farm load, and the reading of their replies into the stores and the farm's report.
/// A refusal leads out of the scene, and ends the task that awaits it. The wait overlay stays up after a success.
class FarmLoader {
public:
    explicit FarmLoader(MainFarmBase& farm) : farm_(farm) {}

    /// The farm of the selected kind and user.
    Task getServerFarmData();
    /// What the player holds.
    Task getServerPossData();
    /// Weather, ticker and sale.
    Task getCommonData();

    /// Stores the "farm" block of a reply, and keeps a copy of its decorations for the kind of farm.
    static void applyFarmBlock(FarmType kind, const Json& reply);

private:
    Command visitCommand() const;

    void getRequestMyPage(const Json& reply);
    void readEntryItems(const Json& reply);
    void getRequestFarmData(const Json& reply);
    void readOwners(const Json& reply);
    void readCouple(const Json& reply);
    void readCommonPart(const Json& reply);
    void readWeather(const Json& days);

    MainFarmBase& farm_;
};

} // namespace grelo
