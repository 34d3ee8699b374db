#pragma once

#include <array>

#include "game/ui/kit/view.h"

namespace grelo {

class Agreement;
class ShopScreen;

/// The two documents that a store page links to, each under its page's own title: the settlement of funds and the
/// specified commercial transactions.
struct LegalTitles {
    const char* settlementOfFunds;
    const char* commercialTransactions;
};

/// Puts the page's two links, "fundsActBtn" above "tradeActBtn", with their top at that fraction of the view. Each
/// opens its document in the shop's legal-document pop-up, with the menu bar hidden until it closes; `beforeOpen`
/// runs first, for a list that must stop gliding.
void addLegalButtons(const View& view, ShopScreen& shop, LegalTitles titles, Vec2 place, Action beforeOpen = {});
/// The same for a scene whose root holds its own legal-document pop-up.
void addLegalButtons(const View& view, Handle<Agreement> agreement, LegalTitles titles, Vec2 place,
                     Action beforeOpen = {});

} // namespace grelo
