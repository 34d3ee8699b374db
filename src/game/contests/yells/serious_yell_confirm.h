#pragma once

#include "game/data/records/contests.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Asks whether to pay for the serious yell chosen, or, when the player's diamonds fall short, says so and offers the
/// diamond shop. Its opener gives the answers their actions.
class SeriousYellConfirm final : public ConfirmPopup {
public:
    SeriousYellConfirm();

    /// With too few diamonds the offer on show stays as it was.
    void SetInfo(const SeriousYellInfo& offer, bool enough);

    SeriousYellInfo info;

private:
    void InitView(const View& view) override;
    void OnGoldShop();

    Handle<GUI3DTextureBase> shopBtn;
};

} // namespace grelo
