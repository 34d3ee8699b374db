/*
 * Turns the bytes of an animation file into a shared template in two steps: decode parses them and
 * unpacks the pictures they carry, and fromDecoded builds the list of pictures that players show.
 * find runs both steps at once, while readAhead posts the first to the worker and finishes in a
 * callback. Both store what they made in loaded_, from which later calls are answered.
 */
#include "engine/anim/animations.h"

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/io/resources.h"
#include "engine/scene/worker.h"

namespace grelo {

namespace {

/// A small file can unpack into huge pictures, so a bundle may hold only this many pixels in all.
constexpr float kMaxCarriedPixels = 64e6f;

} // namespace

AnimationRef AnimationTemplate::fromBundle(std::string_view bytes) {
    std::optional<Decoded> decoded = decode(bytes);
    return decoded ? fromDecoded(std::move(*decoded)) : nullptr;
}

std::optional<AnimationTemplate::Decoded> AnimationTemplate::decode(std::string_view bytes) {
    std::optional<anim::AnimationData> data = anim::decode(bytes);
    if (!data) return std::nullopt;
    Decoded decoded{.data = std::move(*data)};
    float carriedPixels = 0;
    for (anim::Material& material : decoded.data.materials) {
        // Added before any check, so that carried[i] belongs to materials[i] even when the
        // material names its picture and the entry stays empty.
        Image& image = decoded.carried.emplace_back();
        if (!material.picture.empty()) continue;
        // Taking the PNG bytes out keeps the finished template from holding them beside the
        // decoded picture.
        std::optional<Image> carried = decodePng(std::exchange(material.png, {}));
        if (!carried || carried->width == 0 || carried->height == 0) return std::nullopt;
        carriedPixels += static_cast<float>(carried->width) * static_cast<float>(carried->height);
        // The sum runs over the whole file: four pictures of 4000 by 4000 just fit, and a fifth
        // makes it 80 million and rejects the file.
        if (carriedPixels > kMaxCarriedPixels) return std::nullopt;
        image = std::move(*carried);
    }
    return decoded;
}

AnimationRef AnimationTemplate::fromDecoded(Decoded decoded) {
    auto made = std::make_shared<AnimationTemplate>();
    made->data = std::move(decoded.data);
    for (std::size_t i = 0; i < made->data.materials.size(); ++i) {
        const anim::Material& material = made->data.materials[i];
        const Picture picture = material.picture.empty()
                                    ? Picture::fromDecoded(std::move(decoded.carried.at(i)), material.density)
                                    : grelo::pictures().find(material.picture);
        // One picture that is not found fails the whole animation, because pictures must match
        // materials index for index.
        if (!picture) return nullptr;
        made->pictures.push_back(picture);
    }
    return made;
}

AnimationRef Animations::find(std::string_view path) {
    if (const auto known = loaded_.find(path); known != loaded_.end()) return known->second;
    const auto bytes = resources().tryRead(std::string(path).append(anim::kFileExtension));
    // A null is stored as well, so a missing or unreadable file is not tried again.
    return loaded_[std::string(path)] = bytes ? AnimationTemplate::fromBundle(*bytes) : nullptr;
}

void Animations::readAhead(std::string_view path, Callback<AnimationRef> done) {
    if (const auto known = loaded_.find(path); known != loaded_.end()) return done(known->second);
    if (reading_.contains(path)) return;
    std::optional<std::string> bytes = resources().tryRead(std::string(path).append(anim::kFileExtension));
    if (!bytes) return done(nullptr);
    reading_.emplace(path);
    // Both functions own what they use, since path is only a view and may end before they run.
    worker().post<std::optional<AnimationTemplate::Decoded>>(
        [bytes = std::move(*bytes)] { return AnimationTemplate::decode(bytes); },
        bindTo(*this, [this, path = std::string(path), done](std::optional<AnimationTemplate::Decoded> decoded) {
            reading_.erase(path);
            // Shown meanwhile, it was read in the frame that asked for it.
            AnimationRef& known = loaded_[path];
            if (!known && decoded) known = AnimationTemplate::fromDecoded(std::move(*decoded));
            done(known);
        }));
}

AnimationRef Animations::load(std::string_view path) {
    AnimationRef animation = find(path);
    if (!animation) reportFault("missing animation " + std::string(path));
    return animation;
}

} // namespace grelo
