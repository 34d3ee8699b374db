#pragma once

#include <vector>

#include "engine/scene/task.h"
#include "game/shop/gacha/gacha_rules.h"
#include "game/shop/gacha/gacha_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;

/// The cards of a draw, by rarity, with the ways on: back to the list, keep, draw again and sell. Every way out
/// commits the draw first: the commit holds the one follow-up that its success runs, or it is a sale.
class GachaResult final : public Popup {
public:
    enum class ViewScene { None, SelectSale };
    enum class SaleSelect { None, Sale };

    /// A card that may be ticked for sale.
    struct SaleItemInfo {
        int idx = 0;
        bool isActive = false;
        bool sellable = false;
        int itemId = 0;
        ItemKind itemKind = ItemKind::Crop;
    };

    explicit GachaResult(GachaScreen& base);

    /// Reads the window's pictures ahead, while the draw is being confirmed: it follows the show at once.
    static void readAhead();

    /// After the show: the cards of the root's draw, and the offer to draw again once the list has been reloaded.
    void openAfterShow();

    /// Commits the draw on show, and on success runs `followUp`; a failure drops it and goes back to the list.
    void commitThen(Action followUp);
    /// Commits the draw, selling the cards of those indexes.
    void commitSale(const std::vector<int>& idxs);

    ViewScene viewScene = ViewScene::None;

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }

    Task reloadList();
    void getRequestGachaList(const Json& reply);
    void setList();
    void setUpButton();
    void sendCommit(const std::vector<int>& idxs);
    void getRequestGachaCommit(const Json& reply);
    void afterCommitRefusal();
    void backToList();

    void OnGacha();
    void OnReceive();
    void OnOneMore();
    void OnSaleChange();
    void OnSaleCancel();
    void OnSaleAllSelect();
    void OnSaleYes();
    void OnListTapCheckBox(int idx);
    void setCheckBoxView();

    GachaScreen& parentBase;
    std::vector<GachaResultInfo> items_;
    std::vector<SaleItemInfo> saleItemInfoList;
    std::vector<GachaInfo> m_gachaInfoList;
    GachaInfo m_info;
    GachaRules::RepeatOffer offer_;
    SaleSelect saleSelect = SaleSelect::None;
    /// The follow-up of the commit under way.
    Action parked_;

    Handle<Scroller> list_;
    std::vector<Handle<GUI3DTextureBase>> listCheckbox;
    Handle<GUI3DTextureBase> gachaBtn, oneMoreBtn, receiveBtn, allselectBtn, saleBtn, saleYesBtn, saleNoBtn;
    TaskHandle reloading_;
};

} // namespace grelo
