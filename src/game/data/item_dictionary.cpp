/*
 * Caches where items can be had, so that a screen need only ask the server for what missing()
 * returns and pass the answer to store(). Stale entries are not removed: find() still returns
 * them, while usable() hides them.
 */
#include "game/data/item_dictionary.h"

#include "engine/io/fields.h"
#include "game/core/dates.h"

namespace grelo {

void ItemDictionaryInfo::describe(Fields& f) {
    f("item_id", item_id)("obtainable_id", obtainableId)("gacha_id", gacha_id)("get_date", get_datetime);
}

const ItemDictionaryInfo* ItemDictionary::find(ItemKind kind, int itemId) const {
    const auto found = entries_.find({kind, itemId});
    return found == entries_.end() ? nullptr : &found->second;
}

const ItemDictionaryInfo* ItemDictionary::usable(ItemKind kind, int itemId, DateTime today) const {
    const ItemDictionaryInfo* entry = find(kind, itemId);
    if (!entry) return nullptr;
    // Both times are cut to their date, so calendar days count, not hours: an entry fetched at
    // 23:50 is stale at 00:10.
    const DateTime fetched = CommonFunc::setDateTime(entry->get_datetime).date();
    return (today.date() - fetched).days() < 1 ? entry : nullptr;
}

// Keeps the order of the ids, and a repeated id is returned repeatedly.
std::vector<int> ItemDictionary::missing(ItemKind kind, const std::vector<int>& itemIds, DateTime today) const {
    std::vector<int> ids;
    for (const int id : itemIds) {
        if (!usable(kind, id, today)) ids.push_back(id);
    }
    return ids;
}

void ItemDictionary::store(ItemKind kind, const Json& rows) {
    for (const Json& row : rows) {
        ItemDictionaryInfo info = fromJson<ItemDictionaryInfo>(row);
        entries_[{kind, info.item_id}] = std::move(info);
    }
}

} // namespace grelo
