#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/core/anim_control.h"
#include "game/core/task_runner.h"

namespace grelo {

/// A downloaded animation to be put on a holder.
struct AnimationLoad {
    /// The package file, and the name of the animation in it.
    std::filesystem::path path;
    std::string itemName;
    Handle<AnimControl> holder;
    /// Waits its turn behind other loads, so that a long list does not stall one frame.
    bool isAsync = true;
    /// Farm objects are kept for reuse, may be mirrored, and wait only for a load of their own name.
    bool farmObject = false;
    bool hFlip = false;
    /// Runs when the load has ended, well or not; but not if the holder is gone or a kept animation was reused.
    Action DLfinish;
};

/// The animations kept for reuse, by name. The farm drops those it no longer needs.
std::map<std::string, AnimationRef>& m_recAnimeList();

namespace CommonFunc {

/// The animation arrives on a later frame; an unreadable package empties the holder. A later load on the same holder
/// overrules an earlier one.
void startAnimationLoadTask(AnimationLoad load, TaskDefine::CKey ckey = TaskDefine::CKey::NONE,
                            TaskDefine::Key key = TaskDefine::Key::ALL);
/// The same for a built-in animation, whose resource path is `load.path`. It is always kept, and `DLfinish` always
/// runs.
void AnimationLoadApp(AnimationLoad load);
/// Empties the holder and overrules its loads. No holder is fine.
void DestroyAnimation(const Handle<AnimControl>& holder);

} // namespace CommonFunc
} // namespace grelo
