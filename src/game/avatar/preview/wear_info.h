#pragma once

#include <string>
#include <vector>

#include "game/data/records/outfit.h"
#include "game/ui/kit/view.h"

namespace grelo::AvatarPreview {

/// The lists of what a preview's avatars wear. Each rests one frame to the right of its avatar, and slides over it.
class WearInfo final : public Component {
public:
    /// `frames` are the centres of the avatars' frames. The lists of a couple stand on dark panels from the start.
    explicit WearInfo(const std::vector<Vec3>& frames);

    void setInfo(int index, const UserWearAvatar& outfit);
    void SetActive(bool active) { GUI_.show(active); }
    void SetBGActives(bool active);

    void Swipe(float diffX);
    /// Lets lists that stand between their ends glide on, the way they last moved.
    void XPosCorrection();
    /// Lets them glide back to their rest.
    void MoveForcedOutsideScreen();
    void ResetPos();
    /// Whether they lie right over their avatars.
    bool isOpened() const;

    /// False when there is no line at that point of the world.
    bool CopyHoldItemNameToClipboard(Vec2 holdPosition) const;

private:
    struct List {
        Handle<GUI3DTextureBase> background;
        Handle<GUI3DTextBase> text;
        /// One for each category; empty where nothing is worn.
        std::vector<std::string> lines;
    };

    void onStep() override;
    /// False when the lists are at that end already.
    bool slide(float distance);

    View GUI_;
    std::vector<List> lists_;
    float correctXSpeed_ = 0;
    bool lastMovedLeft_ = true;
};

} // namespace grelo::AvatarPreview
