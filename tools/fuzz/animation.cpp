/*
 * Decodes the input as an animation, checks that it survives being encoded and decoded again, and
 * evaluates its clips for poses with materials that do not exist.
 */
#include "engine/anim/animation_data.h"
#include "harness.h"

void grelo::fuzz::feed(std::string_view input) {
    const std::optional<anim::AnimationData> data = anim::decode(input);
    if (!data) return;
    require(anim::decode(anim::encode(*data)).has_value(), "what was read cannot be written and read again");

    std::vector<anim::Pose> poses;
    for (const anim::Clip& clip : data->clips) {
        // A clip of 10 frames is asked for frames 0, 3.7, 10 and 500.
        for (const float share : {0.0f, 0.37f, 1.0f, 50.0f}) {
            data->evaluate(clip, share * static_cast<float>(clip.frameCount), poses);
            for (const anim::Pose& pose : poses) {
                require(pose.material() == anim::kNone || hasIndex(data->materials, pose.material()),
                        "no such material");
            }
        }
    }
}
