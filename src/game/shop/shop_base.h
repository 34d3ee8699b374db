#pragma once

#include "engine/scene/component.h"
#include "game/shop/shop_screen.h"

namespace grelo {

/// The root of the scene "Shop". It makes every page and pop-up of the shop once, hidden, and on its first frame
/// opens the page that `SelectionState::m_shopKind` names.
class ShopBase final : public Component, public ShopScreen {
public:
    static ShopBase* current();

    Node& gui() override { return *gui_; }
    void open(ShopKind kind) override;
    void openTickets() override;

private:
    void onStart() override;
    void onStep() override;
    /// The main page for any kind without a page of its own.
    ShopPage& page(ShopKind kind) const;
    void closePages();

    Handle<Node> gui_;
    bool opened_ = false;
};

} // namespace grelo
