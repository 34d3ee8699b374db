#pragma once

#include <cstdint>

#include "engine/io/json.h"
#include "game/farm/results/crop_list_popup.h"
#include "game/farm/results/harvest_host.h"

namespace grelo {

/// Lists the farm's last harvest. On a single farm it also sells what went to the warehouse, and offers more room.
class HarvstResult final : public CropListPopup {
public:
    enum class Kind { Single, Couple, Resort };

    HarvstResult(HarvestHost& farm, Kind kind);

    /// `money` is what the harvest has paid already. `onEnd` is for the close button alone: the warehouse offer ends in
    /// a reload of its own.
    void show(std::int64_t money, Action onEnd);

private:
    void InitView(const View& view) override;
    void addSaleControls(const View& view);
    void addSharedFarmNotes(const View& view);
    GUI3DTextureBase& addEndButton(const View& view, float x);
    void fillRow(const View& row, std::size_t index) override;

    void OnEnd();
    void OnSale();
    void getRequestCropSale(const Json& reply);
    void OnWarehouse();
    void reloadFarm();
    void finishExtension();

    HarvestHost& parentBase;
    Kind kind_;
    std::int64_t money_ = 0;
    Action onEnd_;
    Handle<GUI3DTextBase> explainText;
    Handle<GUI3DTextureBase> saleBtn;
};

} // namespace grelo
