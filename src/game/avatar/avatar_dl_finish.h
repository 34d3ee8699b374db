#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/core/anim_control.h"
#include "game/data/records/outfit.h"

namespace grelo {

/// Watches one fill of an avatar's picture and its back and front animations. The caller hides the nodes, registers
/// them, and gives `report()` to each loader; when all have reported, the nodes are shown and set moving together.
/// To give a fill up, replace the watcher or let it go: late reports then change nothing.
class AvatarDLFinish {
public:
    /// `finished` runs in place of showing the nodes.
    explicit AvatarDLFinish(Action finished = {});

    void AddDLImg(const Handle<Node>& obj);
    /// Waited for only when the outfit has an item of that category.
    void AddDLObj(const Handle<AnimControl>& obj, const UserWearAvatar& avatar, AvatarCategoryEnum category);
    /// With none, no report will come: call `DLFinishedImpl`.
    int DLCount() const { return static_cast<int>(dlList_.size()); }

    /// A finish action that calls `DLFinish`, and is safe to run after the watcher is gone.
    Action report() const;
    void DLFinish();
    void DLFinishedImpl();
    void Invalid() { invalid_ = true; }

    AvatarDLFinish(const AvatarDLFinish&) = delete;
    AvatarDLFinish& operator=(const AvatarDLFinish&) = delete;

private:
    void add(const Handle<Node>& obj, int itemId);

    /// Each node with the item that it shows; 0 for a picture.
    std::vector<std::pair<Handle<Node>, int>> dlList_;
    std::shared_ptr<AvatarDLFinish*> self_ = std::make_shared<AvatarDLFinish*>(this);
    Action finished_;
    int count_ = 0;
    bool invalid_ = false;
};

} // namespace grelo
