#pragma once

#include "engine/scene/node.h"

namespace grelo {

class HowToUseBtn;
class SweepstakesConfirm;
class SweepstakesMain;

/// The root of the scene "Sweepstakes": the list of open sweepstakes, the entry confirmation and the how-to page.
class SweepstakesBase final : public Component {
private:
    void onStart() override;
    void onStep() override;

    bool opened_ = false;
    Handle<SweepstakesMain> sweepstakesMain;
    Handle<HowToUseBtn> howToUsePopup;
    Handle<SweepstakesConfirm> sweepstakesConfirm;
};

} // namespace grelo
