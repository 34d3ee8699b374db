#pragma once

#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/scene/node.h"

namespace grelo {

class Command;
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
    /// The shows that a reply calls for.
    struct LevelUps {
        bool user = false;
        bool couple = false;
        /// Marriage-hunting experience or friendship.
        bool marriage = false;
    };

    /// A refusal of it undoes the batch, and then reloads the farm.
    Command batchCommand(const char* api) const;

    LevelUps readExperience(const Json& reply);
    void getRequestWork(const Json& reply);
    void getRequestCare(const Json& reply);
    void getRequestHarvstCrop(const Json& reply);
    void getRequestBirdCrop(const Json& reply);
    void getRequestSetObject(const Json& reply);
    void setResultLevelUp(LevelUps levelUps);
    void endHarvest(LevelUps levelUps);

    void getRequestVoteUser(const Json& reply);
    void marriageLevelUp(const std::string& gains);
    void closeYell();

    MainFarmBase& parentBase;
};

} // namespace grelo
