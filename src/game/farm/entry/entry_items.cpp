/*
 * Holds what the entry items share: waiting for a pop-up, building commands, and one set that
 * remembers the refused items.
 */
#include "game/farm/entry/entry_items.h"

#include "game/core/singleton.h"
#include "game/farm/entry/entry_host.h"
#include "game/net/command.h"
#include "game/ui/kit/until_closed.h"

namespace grelo::EntryItems {

Task presentPopup(EntryHost& farm, Popup& popup) {
    farm.showBars(false);
    co_await untilClosed(popup);
}

Command skippedIfRefused(const EntryItem& item, Command request) {
    // The set stores addresses, so this must be given the shared item object itself, not a copy.
    return request.whenRefused([&item] { refusedItems().insert(&item); });
}

Command itemCommand(const EntryItem& item, std::string api) {
    return skippedIfRefused(item, command(std::move(api))).afterRefusal(goTo("MainFarm"));
}

std::set<const EntryItem*>& refusedItems() {
    return Singleton<std::set<const EntryItem*>>::Instance();
}

} // namespace grelo::EntryItems
