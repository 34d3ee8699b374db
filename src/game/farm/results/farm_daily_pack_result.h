#pragma once

#include <map>

#include "game/data/records/shop.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Reports the gold that the player's daily packs have delivered.
class FarmDailyPackResult final : public Popup {
public:
    FarmDailyPackResult();

    /// By id; at least one.
    void show(std::map<int, UserDailyPack> packs);

private:
    void InitView(const View& view) override;

    std::map<int, UserDailyPack> packs_;
};

} // namespace grelo
