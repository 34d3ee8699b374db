#pragma once

#include <cstdint>

#include "game/ui/kit/popup.h"

namespace grelo {

/// Reports what the spouse's harvests on the couple's farm have brought in since the player's last visit.
class SpouseHarvestResult final : public Popup {
public:
    SpouseHarvestResult();

    void show(std::string spouseName, std::int64_t money);

private:
    void InitView(const View& view) override;

    std::string spouseName_;
    std::int64_t money_ = 0;
};

} // namespace grelo
