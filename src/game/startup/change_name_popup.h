#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// Shows the price of a name change, and offers to pay it or, with too little gold, to go to the shop.
class ChangeNamePopup final : public Popup {
public:
    explicit ChangeNamePopup(Action onPay);

private:
    void InitView(const View& view) override;
    void OnYes();
    void close();

    Action onPay_;
};

} // namespace grelo
