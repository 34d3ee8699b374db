#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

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

/// Reads these animations and their pages ahead, so that the show that plays them keeps its rate from the first frame.
/// Call it while something stands before the show, such as the pop-up whose answer starts it.
void readAnimationsAhead(std::initializer_list<std::string_view> paths);
/// The same for the pages of built-in pictures, by name; a button's pressed face comes along.
void readPicturesAhead(std::initializer_list<std::string_view> names);

} // namespace grelo
