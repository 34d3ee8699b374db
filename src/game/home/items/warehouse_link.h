#pragma once

#include <vector>

#include "game/data/screen_kinds.h"

namespace grelo {

struct FriendUser;
struct UserGift;

/// Where a picture-book avatar item can be had.
enum class ObtainableID { None = -1, Gacha, Supermarket, DepartmentStore };

/// What the item and gift-box pop-ups ask of the warehouse screen under them; the warehouse hands itself as this.
class WarehouseLink {
public:
    /// Fetches the held items of the tab again and shows its first page.
    virtual void reloadItems(WarehouseKind tab) = 0;
    /// Fetches the present list again and shows `page`, out of any selection mode.
    virtual void reloadPresents(int page) = 0;
    virtual void reloadSavedItems(int page) = 0;
    /// Draws the tab on show again from the lists held, at `page`; on the Gift tab that empties the ticked set.
    virtual void redraw(int page) = 0;
    /// Back to the plain list from ticking several.
    virtual void leaveSelection() = 0;

    /// The Gift tab's presents that pass its filter, in listing order.
    virtual std::vector<UserGift> shownGifts() const = 0;
    /// The senders named by the last present list.
    virtual const std::vector<FriendUser>& presentSenders() const = 0;
    /// From 0.
    virtual int pageNum() const = 0;
    /// The last list said that the server holds more than it listed.
    virtual bool moreListed() const = 0;

    /// Steps aside for the present screen.
    virtual void hide() = 0;

protected:
    ~WarehouseLink() = default;
};

} // namespace grelo
