#pragma once

#include <vector>

#include "game/data/kinds.h"
#include "game/shop/gacha/gacha_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks before the ticked cards of a draw are sold back; a valuable one is warned of once more.
class GachaSaleConfirm final : public Popup {
public:
    explicit GachaSaleConfirm(GachaScreen& base);

    void setInfo(std::vector<int> idxs, std::vector<int> itemIds, std::vector<ItemKind> itemKinds);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void OnYes();
    void sell();

    GachaScreen& parentBase;
    std::vector<int> m_idxs;
    std::vector<int> m_itemIds;
    std::vector<ItemKind> m_itemKinds;
    Handle<GUI3DTextBase> explainObj;
};

/// What the sale brought; closing it goes back to the list.
class GachaSaleResult final : public Popup {
public:
    explicit GachaSaleResult(GachaScreen& base);

    void setInfo(std::int64_t sum, int sold, int unsold);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void OnNo();

    GachaScreen& parentBase;
    Handle<GUI3DTextBase> sumObj, soldName, unsoldName;
};

} // namespace grelo
