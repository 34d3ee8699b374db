#pragma once

#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/scene/node.h"

namespace grelo {

class MainFarmBase;
enum class FarmObjClass;

/// The commands that change the farm, and what follows their replies. Loading is FarmLoader's.
class FarmServer final : public Component {
public:
    explicit FarmServer(MainFarmBase& farm) : parentBase(farm) {}

    /// Sends an action on these cells. False when the action has no command.
    bool sendAction(FarmObjClass actionClass, int action, const std::vector<int>& fieldIds);
    /// Sends the difference of the decorations. False when there is none.
    bool sendDecorations();
    /// Yells for the farm's owner, or for the couple with this index.
    void setVoteUser(int contestId, int targetIdx);

private:
    MainFarmBase& parentBase;
};

} // namespace grelo
