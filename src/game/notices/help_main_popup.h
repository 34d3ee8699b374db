#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class Agreement;
class HelpDetail;

/// The help list as a pop-up, over the global menu or the title. It makes its two pages beside itself.
class HelpMainPopup final : public Popup {
public:
    /// It closes itself before either action.
    HelpMainPopup(bool inGame, Action onEnd, Action onSetting);

private:
    void InitView(const View& view) override;
    void OnAgreement();
    void leave(const Action& next);

    bool inGame_;
    Action onEnd_;
    Action onSetting_;
    Handle<HelpDetail> helpDetail;
    Handle<Agreement> agreement;
};

} // namespace grelo
