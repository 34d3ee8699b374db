#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/json.h"
#include "game/home/items/warehouse_link.h"

// What every receipt from the gift box and the saved valuables ends with.
namespace grelo {

/// The "received" indexes; none when it is absent or null, and an entry that is no number is passed over.
std::vector<std::int64_t> receivedIndexes(const Json& reply);

/// Takes the presents out of the gift box. Returns the Gift tab's page that still exists, ten a page.
int removePresents(const WarehouseLink& warehouse, const std::vector<std::int64_t>& received);
/// The list from the server again at `page` when it holds more than it listed, or else drawn from what is held.
void refreshGiftTab(WarehouseLink& warehouse, int page);

/// Takes the saved valuables out, each index once from the end, or every entry with it. Returns the page that still
/// exists.
int removeSavedItems(const WarehouseLink& warehouse, const std::vector<std::int64_t>& received, bool everyMatch);
void refreshValuablesTab(WarehouseLink& warehouse, int page);

/// The last page of a list of `entries`, ten a page, if `page` lies beyond it; never below 0.
int pageWithin(int page, std::size_t entries);
/// Plays the shows that the reply queued, unless some are playing.
void startQueuedStaging();

} // namespace grelo
