#pragma once

#include <vector>

#include "engine/io/json.h"
#include "engine/scene/node.h"

namespace grelo {

class MainFarmBase;

/// The favourite farms that the player has marked for removal, until one command takes them all off.
/// A single farm is named by its owner, a couple's by the couple's index.
class FavoriteRemovals final : public Component {
public:
    explicit FavoriteRemovals(MainFarmBase& farm) : farm_(farm) {}

    bool contains(bool couple, int id) const;
    void toggle(bool couple, int id);
    /// Does nothing while none is marked.
    void setRequestFavoriteFarmUnRegister();

private:
    void getRequestFavoriteFarmUnRegister(const Json& reply);
    bool isShownFarm(bool couple, int id) const;
    void clear();

    MainFarmBase& farm_;
    std::vector<int> listFavoriteFarmSingleTargets;
    std::vector<int> listFavoriteFarmCoupleTargets;
};

} // namespace grelo
