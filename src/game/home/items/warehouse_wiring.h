/*
 * Implements WarehouseLink over a myHomeWarehouse and holds the pop-up sets that the warehouse's
 * callbacks open. It is built with the warehouse alone, and connect() supplies the pop-ups later,
 * because they need this link when they are made.
 */
#pragma once

#include <cstdint>

#include "game/home/items/warehouse_link.h"
#include "game/home/warehouse/my_home_warehouse.h"

namespace grelo {

struct GiftPopups;
struct ItemPopups;

/// Lets the warehouse open the pop-ups of what it lists, and lets them reload it. It lives on the warehouse's node.
class WarehouseWiring final : public Component, public WarehouseLink {
public:
    explicit WarehouseWiring(myHomeWarehouse& warehouse) : warehouse_(warehouse) {}

    void connect(ItemPopups& items, GiftPopups& gifts);

    void reloadItems(WarehouseKind tab) override;
    void reloadPresents(int page) override;
    void reloadSavedItems(int page) override;
    void redraw(int page) override;
    // Does nothing, so a call through the link leaves the warehouse as it is.
    void leaveSelection() override {}
    std::vector<UserGift> shownGifts() const override;
    const std::vector<FriendUser>& presentSenders() const override;
    int pageNum() const override;
    bool moreListed() const override;
    void hide() override;

private:
    void openItem(const WarehouseHost::ItemTap& tap);
    void openPresent(int position, int sender);
    void openSavedItem(int position);
    void receivePage(int page);
    void receiveSavedPage(int page);
    void receiveChosen(const std::vector<std::int64_t>& idxs);
    void sell(const WarehouseHost::Sale& sale);

    myHomeWarehouse& warehouse_;
    // Both stay null until connect() and are not owned here.
    ItemPopups* items_ = nullptr;
    GiftPopups* gifts_ = nullptr;
};

} // namespace grelo
