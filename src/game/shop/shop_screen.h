#pragma once

#include "engine/base/handle.h"
#include "game/data/screen_kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Agreement;
class Node;
class ShortMenuMain;
class ShopMain;
class ShopGoodsList;
class ShopGoodsBuyConfirm;
class ShopGoodsBuyResult;
class ShopGoodsBuyError;
class ShopGold;
class ShopGoldBuyConfirm;
class ShopTicket;
class ShopAgeConfirm;
class ShopMinorConfirm;
class ShopTicketBuyConfirm;

/// A whole page of the shop. Only one is on show; `ShopScreen::open` swaps them.
class ShopPage : public Popup {
public:
    /// Builds the view, shows it and fetches what the page lists.
    void openPage() {
        open();
        fetch();
    }
    /// Fetches anew and rebuilds.
    virtual void fetch() = 0;

protected:
    ShopPage();
};

/// What the shop's own pages and pop-ups ask of its root, `ShopBase`. Every handle is set before the first frame.
class ShopScreen {
public:
    /// The root of the running shop scene, or null in any other scene.
    static ShopScreen* current();

    /// The node under which the pages hang.
    virtual Node& gui() = 0;
    /// Closes the page on show and opens the one for `kind` (None is the top page), which the selection keeps.
    virtual void open(ShopKind kind) = 0;
    /// The page of tickets and daily packs, which no shop kind names.
    virtual void openTickets() = 0;

    Handle<ShopMain> shopMain;
    Handle<ShopGoodsList> shopGoodsList;
    Handle<ShopGoodsBuyConfirm> shopGoodsBuyConfirm;
    Handle<ShopGoodsBuyResult> shopGoodsBuyResult;
    Handle<ShopGoodsBuyError> shopGoodsBuyError;
    Handle<ShopGold> shopGold;
    Handle<ShopGoldBuyConfirm> shopGoldBuyConfirm;
    Handle<ShopTicket> shopTicket;
    Handle<ShopTicketBuyConfirm> shopTicketBuyConfirm;
    Handle<ShopAgeConfirm> shopAgeConfirm;
    Handle<ShopMinorConfirm> shopMinorConfirm;
    Handle<ShortMenuMain> shortMenu;
    /// The legal documents that the store pages link to.
    Handle<Agreement> agreement;

protected:
    ~ShopScreen() = default;
};

} // namespace grelo
