#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "game/core/staging_player.h"

namespace grelo {

/// Describes an animation for the staging player:
///
///     root.StagingPlayerObj.AddStagingObj(AnimeObjBuilder::aboveScreens(root.GUI, PathDefine::ANIM_LEVELUP).Build());
struct AnimeObjBuilder {
    std::string TemplatePath;
    /// In the world.
    Vec3 Position{0, 0, 0};
    Vec2 Scale{1, 1};
    Handle<Node> ParentTransform;
    int LayerNum = 0;

    /// The usual staging: in front of every screen, fitted to the design rectangle and enlarged by `factor`.
    static AnimeObjBuilder aboveScreens(Node& gui, std::string path, float factor = 1, Vec2 position = {0, 0});

    /// A show that plays the animation once. Its node ends with it.
    std::unique_ptr<IStagingPlayable> Build() const;
    /// Just the holder's node: hidden, and resting on the first frame.
    Node& buildHolder() const;
};

} // namespace grelo
