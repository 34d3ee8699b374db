#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// One page on how the sweepstakes work.
class HowToUseBtn final : public Popup {
public:
    HowToUseBtn();

private:
    void InitView(const View& view) override;
};

} // namespace grelo
