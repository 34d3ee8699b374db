#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_data.h"
#include "engine/gfx/picture.h"
#include "engine/scene/world.h"

namespace grelo {

/// A loaded animation. It never changes, and any number of players share it.
struct AnimationTemplate {
    anim::AnimationData data;
    /// One for each material.
    std::vector<Picture> pictures;

    const std::string& name() const { return data.name; }

    /// Reads a .vordex file, built in or downloaded. Null for anything that is not one.
    static std::shared_ptr<const AnimationTemplate> fromBundle(std::string_view bytes);
};

using AnimationRef = std::shared_ptr<const AnimationTemplate>;

/// The built-in animations and node templates, by resource path. Each is read once.
class Animations final : public Service {
public:
    /// Null when there is none.
    AnimationRef find(std::string_view path);
    /// The same, but a missing one is logged as a fault.
    AnimationRef load(std::string_view path);

private:
    std::map<std::string, AnimationRef, std::less<>> loaded_;
};

inline Animations& animations() {
    return world().service<Animations>();
}

} // namespace grelo
