#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class FarmScreen;

/// Asks whether to play a video. There is none to play, so either answer just gives the farm back.
class PlayVideoConfirm final : public Popup {
public:
    explicit PlayVideoConfirm(FarmScreen& farm);

    /// Opens it over the farm, whose touch and bars it takes until it closes.
    void present();

private:
    void InitView(const View& view) override;
    void OnPlayVideo();
    void OnCancel();
    void onClosed() override;

    FarmScreen& parentBase;
};

} // namespace grelo
