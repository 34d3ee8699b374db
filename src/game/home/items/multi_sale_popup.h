#pragma once

#include <vector>

#include "game/home/items/sale_lines.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;

/// Sells the lines chosen on one tab with one command, and tells what they brought.
class MultiSalePopup final : public Popup {
public:
    explicit MultiSalePopup(WarehouseLink& warehouse);

    /// Opens it. Lines with a count below 1 are left out.
    void setItem(WarehouseKind kind, std::vector<SaleLine> lines);

private:
    void InitView(const View& view) override;
    void OnYes();
    void sell();
    void getRequestSell(const Json& reply);
    void OnEnd();
    void reloadWarehouse();
    void leave();

    WarehouseLink& warehouse_;
    WarehouseKind m_wareKind = WarehouseKind::Crop;
    std::vector<SaleLine> lines_;
    Handle<GUI3DTextBase> explainText_0;
    Handle<GUI3DTextBase> explainText_1;
    View buttons_;
    Handle<GUI3DTextureBase> endBtn_;
};

} // namespace grelo
