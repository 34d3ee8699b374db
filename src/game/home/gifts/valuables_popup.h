#pragma once

#include <cstdint>
#include <vector>

#include "game/data/records/items.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;

/// Moves saved valuables into the holdings: one that is shown, or every one of a page after a short question.
class ValuablesPopup final : public Popup {
public:
    enum class Mode { One, Page };

    ValuablesPopup(WarehouseLink& warehouse, Mode mode);

    /// The entry at that place of the saved valuables.
    void setItem(int index);
    /// The entries of that page, ten a page.
    void setInfo(int pageNum);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestMoveItem(const Json& reply);
    void relist();
    void refetch();

    WarehouseLink& warehouse_;
    Mode mode_;
    UserSavedItem entry_;
    std::vector<std::int64_t> m_saveIdxs;
    int page_ = 0;
};

} // namespace grelo
