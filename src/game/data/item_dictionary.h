#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/date_time.h"
#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// Where an item can be had, as "item_dictionary.get_item_data" tells it.
struct ItemDictionaryInfo {
    int item_id = 0;
    int obtainableId = -1; ///< an ObtainableID: -1 none, 0 gacha, 1 supermarket, 2 department store
    int gacha_id = 0;
    std::string get_datetime;

    void describe(Fields& f);
};

/// The routes of obtaining items, kept for the whole run, by item kind and id. An entry is good for the server day
/// on which it was fetched.
class ItemDictionary {
public:
    /// Null when there is none.
    const ItemDictionaryInfo* find(ItemKind kind, int itemId) const;
    /// Null when there is none, or it was fetched on an earlier day than `today`.
    const ItemDictionaryInfo* usable(ItemKind kind, int itemId, DateTime today) const;
    /// Of these ids, those that must be fetched again.
    std::vector<int> missing(ItemKind kind, const std::vector<int>& itemIds, DateTime today) const;
    /// Stores the "dic_data" rows of a reply, each in place of an older one.
    void store(ItemKind kind, const Json& rows);

private:
    std::map<std::pair<ItemKind, int>, ItemDictionaryInfo> entries_;
};

} // namespace grelo
