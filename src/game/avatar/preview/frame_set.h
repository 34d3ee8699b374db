#pragma once

#include <utility>
#include <vector>

#include "game/avatar/avatar_edit.h"
#include "game/ui/kit/view.h"

namespace grelo {
class AvatarDLFinish;
}

namespace grelo::AvatarPreview {

/// Where a preview's figure comes from.
enum class FigureSource { Composer, UserPicture, GachaPicture };

/// Whom a preview shows.
struct Sitter {
    /// The user's id, or the number of a gacha's outfit picture.
    int pictureId = 0;
    SexEnum sex = SexEnum::None;
    UserWearAvatar outfit;
};

/// Animation holders, each with the item that it shows.
using Holders = std::vector<std::pair<Handle<AnimControl>, int>>;

/// One avatar of a preview: a frame in the colour of its sex, and the figure between its back and front animations.
class FrameSet final : public Component {
public:
    /// Half of the design rectangle.
    static Vec2 size();

    explicit FrameSet(FigureSource source);

    /// Registers with `watcher` what is to be waited for, and starts loading. Nothing reports before the next frame.
    void fill(const Sitter& sitter, AvatarDLFinish& watcher);
    /// Draws another outfit on a composed figure and leaves the back and front animations as they are.
    void dress(const UserWearAvatar& outfit);
    /// The frame is shown with `shown`; what the fill waits for only when it is `finished` too.
    void show(bool shown, bool finished);
    /// Draws the figure without its frame, as where it stands on a picture of its own.
    void bare();
    const Holders& holders() const { return holders_; }

private:
    FigureSource source_;
    Handle<GUI3DTextureBase> avaBase_;
    Handle<GUI3DTextureBase> avatarImg_;
    Handle<AvatarEdit> avatar_;
    Handle<AnimControl> avaBG_;
    Handle<AnimControl> avaFT_;
    Holders holders_;
};

} // namespace grelo::AvatarPreview
