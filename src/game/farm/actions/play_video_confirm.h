#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class FarmScreen;

/// Asks whether to play a video. There is none to play, so either answer just gives the farm back.
/// Open it over a covered farm.
class PlayVideoConfirm final : public Popup {
public:
    explicit PlayVideoConfirm(FarmScreen& farm);

private:
    void InitView(const View& view) override;
    void onClosed() override;

    FarmScreen& parentBase;
};

} // namespace grelo
