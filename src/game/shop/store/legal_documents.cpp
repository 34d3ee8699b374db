/*
 * Builds a store page's two legal links and opens the chosen document in the agreement pop-up,
 * hiding the short menu meanwhile.
 */
#include "game/shop/store/legal_documents.h"

#include <string_view>

#include "game/core/text.h"
#include "game/menu/agreement.h"
#include "game/menu/short_menu_func.h"
#include "game/shop/shop_screen.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

void openDocument(Agreement* agreement, const char* titleKey, std::string_view page, const Action& beforeOpen) {
    // Runs even when there is no pop-up to open, so a gliding list stops on every tap.
    if (beforeOpen) beforeOpen();
    if (!agreement) return;
    playSE("tap");
    CommonFunc::loadScreenIndicator(true);
    ShortMenuFunc::setShortMenuActive(false);
    // Set before opening, so that closing the pop-up brings the menu back.
    agreement->afterClose = [] { ShortMenuFunc::setShortMenuActive(true); };
    agreement->open();
    agreement->setInfo(T::_(titleKey), page);
    CommonFunc::loadScreenIndicator(false);
}

} // namespace

void addLegalButtons(const View& view, ShopScreen& shop, LegalTitles titles, Vec2 place, Action beforeOpen) {
    addLegalButtons(view, shop.agreement, titles, place, std::move(beforeOpen));
}

void addLegalButtons(const View& view, Handle<Agreement> agreement, LegalTitles titles, Vec2 place, Action beforeOpen) {
    // The handle is resolved on the tap, not when the button is built. The titles are copied as
    // bare pointers, so their keys must outlive the buttons, as string literals do.
    auto& funds = view.button("fundsActBtn", "button_funds_act", [agreement, titles, beforeOpen] {
        openDocument(agreement.get(), titles.settlementOfFunds, "actOnSettlementOfFunds.html", beforeOpen);
    });
    // Silent because openDocument plays the tap sound itself.
    funds.at(place.x, place.y, Anchor::UpperCenter).silent();
    view.button("tradeActBtn", "button_trade_act",
                [agreement, titles, beforeOpen] {
                    openDocument(agreement.get(), titles.commercialTransactions,
                                 "actOnSpecifiedCommercialTransactions.html", beforeOpen);
                })
        .below(funds, 8)
        .silent();
}

} // namespace grelo
