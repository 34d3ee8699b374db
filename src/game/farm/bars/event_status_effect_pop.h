#pragma once

#include <vector>

#include "game/farm/bars/running_effects.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Pager;

/// Lists the bonuses and events that run for the player, with their ends.
class EventStatusEffectPop final : public Popup {
public:
    /// `onClose` lets the host take its screen back.
    explicit EventStatusEffectPop(Action onClose = {});

    void setInfo(const FarmBonuses& bonuses);

private:
    void InitView(const View& view) override;
    void setList();
    void OnNo();

    Action onClose_;
    std::vector<EvStatusEff> evStatusEffList;
    View listParent;
    Handle<Pager> pager_;
};

} // namespace grelo
