#pragma once

#include <vector>

#include "game/data/records/shop.h"
#include "game/shop/shop_screen.h"

namespace grelo {

class Scroller;
class StoreSession;

/// All-gacha tickets and daily packs through the device's store, one row a line: the ticket rows first, then the
/// daily packs, with a button that jumps to each part. A row's buy button opens the ticket confirmation.
class ShopTicket final : public ShopPage {
public:
    explicit ShopTicket(ShopScreen& shop);

    void fetch() override;
    StoreSession& session() { return *session_; }

    /// The daily pack that keeps the player from buying this one, or null.
    static const UserDailyPack* blockingPack(int id, const std::vector<UserDailyPack>& running, bool duplication);

private:
    void makeSession();
    void InitView(const View& view) override;
    void setList();
    void buildRow(int row, const BillingItem& item, bool daily);
    void OnBuyConfirm(int row);
    void OnMoveList(bool toPacks);
    void closeForHelp();

    ShopScreen& shop_;
    Handle<StoreSession> session_;
    Handle<Scroller> list_;
    Handle<GUI3DTextBase> algtText;
    Handle<GUI3DTextBase> explainListText;
    std::vector<BillingItem> rows_;
    /// The row of the first daily pack.
    int dailypackNumber = 0;
};

} // namespace grelo
