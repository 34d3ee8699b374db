#pragma once

#include <array>
#include <vector>

#include "game/data/records/couple.h"
#include "game/data/selection_state.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// The avatars of the photo scene, and the fingers that move, turn and scale them.
class PhotoPosing final : public Component {
public:
    using Mode = SelectionState::PhotoCtrlMode;

    struct Setup {
        /// The player alone, or the members of the couple.
        std::vector<CoupleChatUserData> users;
        bool couple = false;
        /// The avatars' first turn, in degrees anticlockwise.
        float turn = 0;
        /// Where a drag turns the selected avatar.
        Rect rotationArea;
    };

    PhotoPosing(View view, const Setup& setup);

    /// Drops the selection, except that a lone avatar is selected whenever it can be posed.
    void setMode(Mode mode);
    /// The next drag waits a few frames before it acts, so that it does not steal the start of a pinch.
    void delayNextDrag() { touchFrame_ = 0; }

    void OnReset();
    /// Gives the partner's avatar the size of the player's.
    void OnCoupleScaleSync();
    /// Brings the avatar that stands behind to the front.
    void OnCoupleZPosReplace();

    /// False while a photo is being taken.
    bool isAvaCtrl = true;

private:
    static constexpr int kNone = -1;

    struct Slot {
        Handle<GUI3DTextureBase> avatar;
        Vec3 initPosition{};
        /// Until its picture has come, an avatar is hidden and cannot be posed.
        bool arrived = false;
    };

    void onStep() override;

    void addAvatar(const View& view, const CoupleChatUserData& user);
    void dlFinish(int id);
    void initAvatarTransform(const Slot& slot) const;
    bool bothArrived() const { return slots_[0].arrived && slots_[1].arrived; }
    void SelectAvatar(int id);

    void OnTouchStart();
    void OnAvatarDrag(int id);
    void OnSelectAvatar(int id);
    void OnMove(int id);
    void OnRotate();
    bool dragActs();
    /// Where the finger was at the last step and is now, in the world. The guide icon follows it.
    std::pair<Vec2, Vec2> dragStep();
    void PinchCtrl();

    /// The husband's and the wife's; a lone avatar has the first.
    std::array<Slot, 2> slots_;
    Handle<GUI3DTextureBase> rotateCollision_;
    Handle<GUI3DTextureBase> ctrlGuideIcon_;
    Mode mode_ = Mode::Move;
    bool couple_;
    float initAvaRotate_;
    int selfCouplePart_ = kNone;
    int selectCtrlAvaId_ = kNone;
    int touchFrame_ = 0;
    Vec2 prevTouchPos_{};
};

} // namespace grelo
