#pragma once

#include "game/data/records/farm.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Tells how many typhoons have passed over the farm, and how the crops fared.
class TyphoonPopup final : public Popup {
public:
    TyphoonPopup();

    void show(const TyphoonInfo& report);

private:
    void InitView(const View& view) override;

    TyphoonInfo report_;
};

} // namespace grelo
