#pragma once

#include <vector>

#include "game/data/records/farm.h"
#include "game/farm/results/crop_list_popup.h"

namespace grelo {

/// Tells what the birds had eaten before they were chased away.
class BirdResult final : public CropListPopup {
public:
    BirdResult();

    void show(std::vector<CropBirdInfo> crops, Action onEnd);

private:
    void InitView(const View& view) override;
    void fillRow(const View& row, std::size_t index) override;
    void OnEnd();

    std::vector<CropBirdInfo> crops_;
    Action onEnd_;
};

} // namespace grelo
