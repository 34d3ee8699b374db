#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/anim_control.h"
#include "game/data/records/outfit.h"

namespace grelo {

/// A live avatar, dressed from the parts of an outfit. Its origin is at its feet, in the middle of the lower edge of
/// its canvas. It breathes and blinks until `animControl` is paused.
class AvatarEdit final : public Component {
public:
    /// At scale 1. The server's large picture of a user shows the same canvas.
    static constexpr Vec2 kCanvas{832, 936};

    /// A new child of `parent`, initialised and blank.
    static AvatarEdit& Instantiate(Node& parent, std::string name, float scale = 1);

    /// Loads the animation if need be, and forgets what has been drawn.
    void Init();
    /// Reads only the pictures that have changed. A missing picture leaves its part blank, and an item that the master
    /// data lacks is ignored.
    void setAnimationTexture(const UserWearAvatar& wearAva);
    /// Puts the item on, and returns the items that it displaced, the last worn first. The caller sets its pattern.
    static std::vector<int> setOccupy(UserWearAvatar& wAva, int id);

    Handle<AnimControl> animControl;
    /// The items drawn, in ascending order: the last outfit less the body parts that its clothing hides.
    UserWearAvatar wearAvatar;

private:
    void setMaterialTexture(std::string_view part, const std::string& pictureName);

    /// The name of the picture on each part.
    std::map<std::string_view, std::string> drawn_;
    int bodyColor_ = 0;
};

} // namespace grelo
