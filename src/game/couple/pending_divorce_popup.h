#pragma once

#include "game/friends/card/user_card.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// A divorce request that waits for its answer, with the time left. The applicant may withdraw it, and the other
/// spouse may accept it; either leads to the friend scene.
class PendingDivorcePopup final : public Popup, public CardTarget {
public:
    enum class Side { Applicant, Partner };

    explicit PendingDivorcePopup(Side side);

    /// `onNo` runs when the player declines to act, and also after a refusal.
    void show(std::string deadline, Action onNo);
    /// Counts down to the player's own pending request.
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void onStep() override;
    void setLimitTime();

    void OnNo();
    void cancelDivorce();
    void acceptDivorce();
    void leave(std::string message);

    Side side_;
    std::string limitTime;
    Action onNo_;
    Handle<GUI3DTextBase> timeText;
};

} // namespace grelo
