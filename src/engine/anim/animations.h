#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_data.h"
#include "engine/base/callback.h"
#include "engine/gfx/picture.h"
#include "engine/io/image.h"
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

    /// A file read, with the pictures it carries decoded: one for each material, empty for those it names.
    struct Decoded {
        anim::AnimationData data;
        std::vector<Image> carried;
    };
    /// The slow half of `fromBundle`, which is safe on any thread. Nothing for a file that is no animation.
    static std::optional<Decoded> decode(std::string_view bytes);
    /// The rest, which finds the pictures it names.
    static std::shared_ptr<const AnimationTemplate> fromDecoded(Decoded decoded);
};

using AnimationRef = std::shared_ptr<const AnimationTemplate>;

/// The built-in animations and node templates, by resource path. Each is read once.
class Animations final : public Service {
public:
    /// Null when there is none.
    AnimationRef find(std::string_view path);
    /// The same, but a missing one is logged as a fault.
    AnimationRef load(std::string_view path);
    /// Decodes it on the worker, so that a later `find` has it at once. `done` hears of it on a later frame, null
    /// when there is none; `load` reports that.
    void readAhead(std::string_view path, Callback<AnimationRef> done);

private:
    std::map<std::string, AnimationRef, std::less<>> loaded_;
    std::set<std::string, std::less<>> reading_;
};

inline Animations& animations() {
    return world().service<Animations>();
}

} // namespace grelo
