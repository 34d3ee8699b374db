#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class AnimControl;

/// What the level-up shows share: full-screen animations, and after them a window with an emblem and one button.
class LevelShow : public Popup {
protected:
    explicit LevelShow(float width);

    /// Plays a built-in animation once. `onFrame` hears each frame's number. A curtain `behind` it, while it plays,
    /// keeps touches from the screen underneath and, when dim, darkens it.
    Task playAnimation(std::string path, Callback<int> onFrame = {}, Curtain behind = Curtain::None);
    /// The level-up animation with its jingle in place of the music, over a curtain as `playAnimation` has it.
    Task playFanfare(Curtain behind = Curtain::None);
    /// Brings the farm's music back and the window in.
    void finishAnimations();

    /// The emblem over a sunburst, at the top of the window.
    static void addEmblem(const View& view, std::string_view picture);
    /// Centred at a fraction of the height, and wrapped to the window.
    static GUI3DTextBase& addLine(const View& view, std::string name, std::string text, int fontSize, float y);
    /// At a fraction of the window's height.
    static void addEndButton(const View& view, Action action, float y = 0.12f);
};

} // namespace grelo
