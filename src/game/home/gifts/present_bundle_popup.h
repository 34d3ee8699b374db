#pragma once

#include <cstdint>
#include <vector>

#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;

/// Receives several presents with one command: the page on show, or the ticked set. The two differ in a table.
class PresentBundlePopup final : public Popup {
public:
    enum class Mode { Page, Chosen };
    struct Keys;

    PresentBundlePopup(WarehouseLink& warehouse, Mode mode);

    /// The presents listed on that page of the Gift tab.
    void setInfo(int pageNum);
    /// The ticked presents, in the order they were ticked.
    void setInfo(std::vector<std::int64_t> giftIdxs);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestMoveItem(const Json& reply);
    void refetch();
    void refresh();

    WarehouseLink& warehouse_;
    Mode mode_;
    const Keys& keys_;
    std::vector<std::int64_t> m_giftIdxs;
    /// The Gift tab's page once the reply is in.
    int page_ = 0;
};

} // namespace grelo
