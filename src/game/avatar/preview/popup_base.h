#pragma once

#include <optional>
#include <vector>

#include "game/avatar/avatar_dl_finish.h"
#include "game/avatar/preview/frame_set.h"
#include "game/avatar/preview/wear_info.h"

namespace grelo::AvatarPreview {

/// A full-screen preview of one avatar or of a couple, with the lists of what they wear. A tap closes it, and a long
/// press on a line copies the item's name. It is built hidden, and may be filled at any time, open or closed.
/// The six kinds are in popups.h.
class PopupBase : public Component {
public:
    void setActiveState(bool flg);
    /// From `setActiveState(true)` to the closing tap or `setActiveState(false)`.
    bool isShown() const { return isShow_; }
    /// Adds to what a closing tap does after the opener's own close action.
    void setCloseAction(Action clsAct);
    void Destroy() { node().destroy(); }

    /// The matching view: opens two single previews, which have been filled, side by side. The wait overlay is up until
    /// both can appear. A drag slides both lists, and a tap closes both and runs the left one's close actions.
    static void openMatching(PopupBase& left, PopupBase& right);

    // For the pinch zoom

    /// Centres a single avatar and hides its list, or puts both back.
    void PrepareScalingDisp(bool prepareEnable);
    /// The part of the world that a zoomed view must keep within.
    Rect GetScreenRect() const;
    /// Keeps the preview from being closed, swiped or copied from.
    bool isScaling = false;

    Handle<WearInfo> wearInfo;

    struct Style {
        FigureSource source;
        bool couple = false;
        /// Whether a couple's items of one play group move together.
        bool joinsPlayGroups = true;
        /// A single frame's centre, in frame widths from the screen's centre.
        float singleFrameX = -0.5f;
    };

protected:
    PopupBase(Style style, Action popupCloseAction);

    /// One sitter for each frame, the husband first.
    void UpdateView(const std::vector<Sitter>& sitters);

private:
    /// The touch on the background.
    struct Press {
        Vec2 holdPosition{};
        Vec2 previous{};
        float holdTime = 0;
        bool isLongHold = false;
        bool isSwipe = false;
        /// It has copied a name or been part of a zoom, so its end is no tap.
        bool spent = false;
    };

    void onFillFinished();
    void ChangeViewState(bool flg);
    void RandomPlayAvatarAnim() const;
    void showMatching();
    void leaveMatching();

    void OnTouchCtrlDown();
    void OnTouchCtrl();
    void OnLongHoldCheckProcess();
    void OnTouchCtrlUp();
    void OnBackGroundTap();
    bool OnCopyHoldItemNameToClipboard() const;
    bool swipes() const { return style_.couple || right_; }
    /// Its own lists, and in the matching view those of the preview on the right.
    std::vector<WearInfo*> panels() const;

    Style style_;
    Action PopupCloseAction_;
    std::vector<Action> closeActions_;
    Handle<GUI3DTextureBase> popupBg_;
    std::vector<Handle<FrameSet>> frames_;
    std::optional<AvatarDLFinish> watcher_;
    /// Hears of each finished fill, in the matching view.
    Action AvatarView_;
    /// The other preview of the matching view, when this is the left one.
    Handle<PopupBase> right_;
    Press press_;
    bool isShow_ = false;
    bool DLFinish_ = false;
};

} // namespace grelo::AvatarPreview
