#pragma once

#include "game/home/items/sale_lines.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class SellFinalConfirm;
class Stepper;

/// Sells a chosen count of one crop, decoration, avatar item or interior item. The four kinds differ only in a table.
class SalePopup final : public Popup {
public:
    struct Kind;

    SalePopup(WarehouseLink& warehouse, WarehouseKind kind);

    /// Opens it for the item. `held` is the whole pile; a crop is never locked.
    void setItem(int id, int held, bool locked, CropRankEnum rank);
    /// Leaves for the shop or the gacha that offers a picture-book avatar item; the dimmed screen stays until then.
    void setItem(ObtainableID route, int gachaId);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return !leavingScene_; }
    std::string refusal() const;
    void showStep();
    /// A count the player has stepped to takes the wording for a step, even back at the whole holding.
    void showCount(bool stepped);
    void OnYes();
    void sell();
    void getRequestSell(const Json& reply);
    void requestErrorFunc();
    void closeWarning();
    SellFinalConfirm* openWarning() const;

    WarehouseLink& warehouse_;
    const Kind& kind_;
    int itemId_ = 0;
    CropRankEnum rank_ = CropRankEnum::Seed;
    int held_ = 0;
    /// How many may go: one fewer than held when one is worn.
    int itemNum_ = 0;
    bool isLock_ = false;
    bool leavingScene_ = false;
    std::int64_t price_ = 0;

    Handle<Stepper> saleNum_;
    Handle<GUI3DTextBase> saleNumObj_;
    Handle<GUI3DTextBase> totalPriceObj_;
};

} // namespace grelo
