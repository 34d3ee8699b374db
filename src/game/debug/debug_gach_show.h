#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

class AnimControl;

/// Plays one animation of the draw presentation full screen, once, chosen by show id and rarity.
class DebugGachShow final : public Component {
public:
    /// Called when the replay has ended or been skipped.
    DebugGachShow(const View& view, Action ended);

    /// The animation of a show id: the four of the shared set for 0 to 3, else the show's own by rarity.
    static std::string resourcePath(int showId, int rare);

    void setInfo(int showId, int rare);
    /// False when there is no such animation; then nothing plays.
    bool startShow();
    void OnSkip();
    bool isPlaying() const;

private:
    void onStep() override;
    void end();

    Action ended_;
    View page_;
    View view_;
    Handle<AnimControl> m_sprite;
    int gachaShowId = 0;
    int gachaRare = 0;
    bool running_ = false;
};

} // namespace grelo
