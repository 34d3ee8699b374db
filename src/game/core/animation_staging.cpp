/*
 * Turns an animation path into a show for the staging player and reads resources ahead of it.
 * aboveScreens works out depth, scale and layer, Build wraps the node from buildHolder in an
 * AnimationStaging, and Play wakes that hidden node for one pass. Hide destroys the holder, and a
 * later Play does nothing.
 */
#include "game/core/animation_staging.h"

#include "engine/anim/animations.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/renderer.h"
#include "game/core/anim_control.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

/// The canvas that staged animations are drawn for.
constexpr Vec2 stageSize{1134, 640};
constexpr float stageDepth = -5;

class AnimationStaging final : public IStagingPlayable {
public:
    explicit AnimationStaging(Node& holder) : holder_(holder.get<AnimControl>()) {}

    void Play() override {
        if (!holder_) return;
        holder_->node().setActive(true);
        holder_->Play(0, 0, 0, 1);
    }

    // A show whose holder is gone counts as finished, so that a lost node cannot hold up whoever
    // waits for the end.
    bool IsFinished() const override { return !holder_ || !holder_->isPlaying(); }
    void Hide() override { destroy(holder_); }

private:
    Handle<AnimControl> holder_;
};

} // namespace

AnimeObjBuilder AnimeObjBuilder::aboveScreens(Node& gui, std::string path, float factor, Vec2 position) {
    // A design of 1134 x 768 gives a fit of 1 across and 1.2 down; on a turned screen 640 wide,
    // both are about 0.56.
    const Vec2 design = screenGeometry().m_screenRect.size();
    // On a turned screen the show keeps its proportions and fits the width.
    const Vec2 fit = CommonFunc::isPortrait() ? Vec2(design.x / stageSize.x) : design / stageSize;
    return {std::move(path), Vec3(position, stageDepth), fit * factor, gui, LayerName::Loading};
}

std::unique_ptr<IStagingPlayable> AnimeObjBuilder::Build() const {
    return std::make_unique<AnimationStaging>(buildHolder());
}

Node& AnimeObjBuilder::buildHolder() const {
    AnimControl& holder = AnimControl::InstantiateAnimation(TemplatePath, *ParentTransform);
    // The new holder starts out looping, so it is paused to rest until Play, which also ends the
    // pause.
    holder.Pause();
    Node& node = holder.node();
    node.setWorldPosition(Position);
    node.scale = Scale;
    node.SetLayerRecursively(LayerNum);
    node.setActive(false);
    return node;
}

void readAnimationsAhead(std::initializer_list<std::string_view> paths) {
    for (const std::string_view path : paths) {
        // The pages are known only once the animation has arrived, hence the second step inside
        // the callback.
        animations().readAhead(path, [](const AnimationRef& animation) {
            if (animation) renderer().readAhead(animation->pictures);
        });
    }
}

void readPicturesAhead(std::initializer_list<std::string_view> names) {
    std::vector<Picture> found;
    for (const std::string_view name : names) {
        // Names without a match are skipped: "ok" looks for "ok", "ok_0" and "ok_1" and takes
        // those that exist.
        for (const std::string_view face : {"", "_0", "_1"}) {
            if (Picture picture = pictures().find(std::string(name).append(face))) found.push_back(std::move(picture));
        }
    }
    renderer().readAhead(found);
}

} // namespace grelo
