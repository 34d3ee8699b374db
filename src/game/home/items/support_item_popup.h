#pragma once

#include "game/data/master/item_records.h"
#include "game/home/items/warehouse_link.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class Stepper;

/// Uses a chosen number of a support item, or sells them. Gacha and present tickets lead to their scenes.
class SupportItemPopup final : public Popup {
public:
    explicit SupportItemPopup(WarehouseLink& warehouse);

    /// For an item that is never sold. With `itemFlg` false, `id` is the gacha of a gacha ticket.
    void setItem(int id, int held, bool itemFlg);
    void setSaleItem(int id, int held);

    /// What the gacha scene opens on after a gacha ticket: the category, and whether the ticket led there.
    static int getTicketId() { return ticketId; }
    static bool getFromWareHouseItem() { return fromWarehouseItem; }
    static void setFromWareHouseItem(bool from) { fromWarehouseItem = from; }

private:
    void InitView(const View& view) override;
    void buildItem(const View& view, const std::string& explanation);
    void buildUse(const View& view);
    void buildSale(const View& view);
    void cannotUse(const View& view, const std::string& why);
    bool menuReturns() const override { return !leavingScene_; }
    std::string useRefusal() const;
    void onBtnArrow();
    void OnYes();
    void getRequestUserItem(const Json& reply);
    void getRequestSupportItem(const Json& reply);
    void endWithReload();
    void leaveFor(const char* scene);

    static inline int ticketId = 1;
    static inline bool fromWarehouseItem = false;

    WarehouseLink& warehouse_;
    AppItem item_;
    int itemNum_ = 0;
    bool saleFlag_ = false;
    bool leavingScene_ = false;
    int hpMax_ = 0;
    int hpNow_ = 0;
    int useNumMax_ = 1;
    std::int64_t price_ = 0;

    Handle<Stepper> count_;
    Handle<GUI3DTextBase> useNumObj_;
    Handle<GUI3DTextBase> totalRecoverObj_;
    Handle<GUI3DTextBase> cautionRecoverText_;
};

} // namespace grelo
