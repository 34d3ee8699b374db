#include "engine/anim/animations.h"

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/io/resources.h"

namespace grelo {

namespace {

/// A small file can unpack into huge pictures, so a bundle may hold only this many pixels in all.
constexpr float kMaxCarriedPixels = 64e6f;

} // namespace

AnimationRef AnimationTemplate::fromBundle(std::string_view bytes) {
    std::optional<anim::AnimationData> data = anim::decode(bytes);
    if (!data) return nullptr;
    auto made = std::make_shared<AnimationTemplate>();
    made->data = std::move(*data);
    float carriedPixels = 0;
    for (anim::Material& material : made->data.materials) {
        const bool carried = material.picture.empty();
        const Picture picture = carried ? Picture::fromPng(std::exchange(material.png, {}), material.density)
                                        : grelo::pictures().find(material.picture);
        if (carried) carriedPixels += picture.texels().width * picture.texels().height;
        if (!picture || carriedPixels > kMaxCarriedPixels) return nullptr;
        made->pictures.push_back(picture);
    }
    return made;
}

AnimationRef Animations::find(std::string_view path) {
    if (const auto known = loaded_.find(path); known != loaded_.end()) return known->second;
    const auto bytes = resources().tryRead(std::string(path).append(anim::kFileExtension));
    return loaded_[std::string(path)] = bytes ? AnimationTemplate::fromBundle(*bytes) : nullptr;
}

AnimationRef Animations::load(std::string_view path) {
    AnimationRef animation = find(path);
    if (!animation) reportFault("missing animation " + std::string(path));
    return animation;
}

} // namespace grelo
