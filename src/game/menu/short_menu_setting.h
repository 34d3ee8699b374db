#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class Scroller;

/// The settings list of the title and of the global menu. It makes the pop-ups behind its rows itself.
class ShortMenuSetting final : public Popup {
public:
    /// Decides which rows there are.
    enum class Owner {
        ShortMenu,
        Title,
        /// The title of a device that has no registered account.
        NewcomerTitle,
    };

    ShortMenuSetting();

    /// Opens the list. `backToOwner` runs when the player has left it, or the help behind it, without a scene change.
    /// The close button restarts at the title when the farm animation was switched, and on the title always.
    void openFor(Owner owner, Action backToOwner);

private:
    void InitView(const View& view) override;

    Owner owner_ = Owner::ShortMenu;
    Action backToOwner_;
};

} // namespace grelo
