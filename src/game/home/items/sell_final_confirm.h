#pragma once

#include "game/home/items/sale_lines.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks once more before a valuable line is sold. It is made for one question and destroys itself once closed; Yes
/// runs the opener's sale, and the opener closes it when the sale is done.
class SellFinalConfirm final : public Popup {
public:
    /// The sale pop-ups find an open one by this name.
    static constexpr const char* OBJECT_NAME = "SellFinalConfirm";

    static bool Check(int id, WarehouseKind kind, CropRankEnum rank) { return needsFinalConfirm(id, kind, rank); }
    static SellFinalConfirm& Instantiate(Node& parent);

    SellFinalConfirm();

    void ask(WarehouseKind kind, const SaleLine& line, Action onYes);
    /// Whether closing shows the global menu again; the sale pop-up underneath keeps it hidden otherwise.
    void setShortMenuActive(bool active) { shortMenuActiveFlag_ = active; }

private:
    void InitView(const View& view) override;
    void OnYes();
    void onClosed() override;
    bool menuReturns() const override { return shortMenuActiveFlag_; }

    WarehouseKind kind_ = WarehouseKind::Crop;
    SaleLine line_;
    Action onYes_;
    bool shortMenuActiveFlag_ = false;
};

/// The same question for a set of lines, without naming them. The gacha asks it too, over its own root.
class MultiSellFinalConfirm final : public Popup {
public:
    static MultiSellFinalConfirm& Instantiate(Node& parent);

    MultiSellFinalConfirm();

    void ask(Action onYes);

private:
    void InitView(const View& view) override;
    void OnYes();
    void onClosed() override;

    Action onYes_;
};

} // namespace grelo
