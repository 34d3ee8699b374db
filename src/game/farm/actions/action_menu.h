#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/pick_list.h"

namespace grelo {

class MainFarmBase;

/// What the farm's three pick lists share: the way to the shop, the held counts, and the detail pop-up.
class ActionMenu : public PickList {
protected:
    /// A tapped thing, as the detail pop-up presents it.
    struct Choice {
        ItemKind kind;
        int id;
        std::string explanation;
        std::string question;
        /// Why it may not be chosen; empty if it may.
        std::string caution = {};
    };

    ActionMenu(MainFarmBase& farm, Layout layout);

    void InitView(const View& view) override;
    /// Builds the list and slides it in, for an opener that answers Yes and the close button.
    void openWith(Action onYes, Action onEnd);
    /// A button in the header, beside the shop's.
    void addHeaderButton(std::string name, std::string_view picture, Action action) const;
    /// Gives a cell its thing's picture, which it returns, its name, and the number held centred at `count`, in
    /// fractions of the cell.
    static GUI3DTextureBase& showThing(GUI3DTextureBase& cell, ItemKind kind, int id, int held, Vec2 count);
    /// Makes the thing the batch's choice, and asks.
    void offer(Choice choice);
    /// The detail pop-up was closed without a Yes.
    virtual void onDeclined() {}

    MainFarmBase& parentBase;

private:
    void OnNo();

    Action onYes_;
};

} // namespace grelo
