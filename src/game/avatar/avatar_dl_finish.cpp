/*
 * Gathers the nodes that wait for a picture, counts the loaders' reports, and finishes once the
 * count reaches the number of nodes. Register every node before a report can run: the count is
 * compared with the list's present length, so with one of two nodes added, the first report would
 * already finish.
 */
#include "game/avatar/avatar_dl_finish.h"

#include "engine/base/fault.h"
#include "game/ui/item_animations.h"

namespace grelo {

AvatarDLFinish::AvatarDLFinish(Action finished) : finished_(std::move(finished)) {}

void AvatarDLFinish::AddDLImg(const Handle<Node>& obj) {
    if (obj) add(obj, 0);
}

void AvatarDLFinish::AddDLObj(const Handle<AnimControl>& obj, const UserWearAvatar& avatar,
                              AvatarCategoryEnum category) {
    const int itemId = CommonFunc::getWearAvatarData(avatar, category).id;
    if (obj && itemId > 0) add(&obj->node(), itemId);
}

void AvatarDLFinish::add(const Handle<Node>& obj, int itemId) {
    for (const auto& entry : dlList_) require(entry.first.get() != obj.get(), "a node is watched twice");
    dlList_.emplace_back(obj, itemId);
}

// The action holds a weak pointer to a small shared cell that points back at the watcher. The cell
// dies with the watcher, so a late report finds nothing to lock.
Action AvatarDLFinish::report() const {
    return [self = std::weak_ptr(self_)] {
        if (const auto watcher = self.lock()) (*watcher)->DLFinish();
    };
}

void AvatarDLFinish::DLFinish() {
    if (!invalid_ && ++count_ >= DLCount()) DLFinishedImpl();
}

void AvatarDLFinish::DLFinishedImpl() {
    if (finished_) return finished_();
    std::vector<std::pair<Handle<AnimControl>, int>> holders;
    for (const auto& [node, itemId] : dlList_) {
        if (!node) continue;
        node->setActive(true);
        holders.emplace_back(node->get<AnimControl>(), itemId);
    }
    CommonFunc::randomPlayAvatarAnim(holders);
}

} // namespace grelo
