/*
 * Turns the player's records into a flat list of cells and files each cell's index in the engine's
 * lists by kind, category and option filter. collect empties both sides, walks the records of one
 * kind and hands each to add, which applies the caller's test before it files anything. The engine
 * holds indices into cells, not cells, so cells must not be reordered or erased without collecting
 * again. Names and keyword matches are read later through the same indices.
 */
#include "game/ui/item_grid/grid_cells.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "game/core/dates.h"
#include "game/core/server_clock.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_summary.h"

namespace grelo {
namespace {

using IdxList::AvaOptFilter;
using IdxList::CropOptFilter;

// A plain number, so that rarities share the field rare with the crop ranks and one comparer
// serves both.
int rarityOf(Raritykind rarity) {
    return static_cast<int>(rarity);
}

bool isWorn(const AppUserData& store, int avatarId) {
    return std::ranges::find(store.m_wearAvatar.itemIds, avatarId) != store.m_wearAvatar.itemIds.end();
}

} // namespace

// kind_ and accept_ have to be set before the first add, which reads both. A kind without a case
// below ends with no cells and its lists cleared.
void GridCells::collect(const AppUserData& store, IdxList::ItemIdxList& engine, GridSource source) {
    const AppGameData& game = AppFunc::getGameData();
    cells.clear();
    kind_ = source.kind;
    accept_ = std::move(source.accept);
    // Indices from an earlier call refer to cells that were just dropped, so the kind's lists are
    // emptied together with them.
    engine.clearIdxListKind(source.kind);
    const auto none = AvatarSexEnum::None;

    switch (source.kind) {
    case ItemKind::Crop:
        for (const UserHaveCrop& held : store.m_haveCrop) {
            const int category = static_cast<int>(game.getCropData(held.cropId).category);
            // Indexed by the value of CropRankEnum, so the order must follow that enum. A crop
            // with counts 3, 0, 2, 0 gives two cells with the same itemId, ranks 0 and 2.
            const int counts[] = {held.seedNum, held.rankBNum, held.rankANum, held.rankSNum};
            for (int rank = 0; rank < 4; ++rank) {
                if (counts[rank] < 1) continue;
                // The rank also goes into rare, which makes the rarity sorts order crops by rank.
                add({.itemId = held.cropId,
                     .rare = rank,
                     .rank = CropRankEnum(rank),
                     .num = counts[rank],
                     .category = category,
                     .timeStamp = held.sortUnixTimeCnt,
                     .kind = ItemKind::Crop},
                    engine, none);
            }
        }
        break;
    case ItemKind::Object:
        // Counts positions because baseIndex must point into the store's list. Skipped records
        // still count: with held numbers 1, 0, 2 the two cells get baseIndex 0 and 2.
        for (std::size_t i = 0; i < store.m_haveObject.size(); ++i) {
            const UserHaveObject& held = store.m_haveObject[i];
            if (held.num < 1) continue;
            const AppObject& master = game.getObjectData(held.objectId);
            add({.itemId = held.objectId,
                 .rare = rarityOf(master.rarity),
                 .num = held.num,
                 .isLock = held.lock_flg != 0,
                 .sense = master.addAtr,
                 .harvestUp = master.harvestUp,
                 .category = static_cast<int>(master.category),
                 .timeStamp = held.sortUnixTimeCnt,
                 .kind = ItemKind::Object,
                 .baseIndex = static_cast<int>(i)},
                engine, none);
        }
        break;
    case ItemKind::Avatar:
        if (source.pictureBook) {
            const DateTime now = serverClock().m_localDttm();
            // In the picture book baseIndex numbers the displayable masters, not records of the
            // store. A cell that accept_ refuses still uses up its number.
            int ordinal = 0;
            for (const AppAvatar& master : game.m_appAvatar) {
                if (CommonFunc::setDateTime(master.displayableDttm) > now) continue;
                // Time, worn and lock state keep their defaults, so these cells are alike in
                // everything but their master data.
                add({.itemId = master.id,
                     .rare = rarityOf(master.rarity),
                     .num = 1,
                     .category = static_cast<int>(master.category),
                     .kind = ItemKind::Avatar,
                     .baseIndex = ordinal++},
                    engine, master.sex);
            }
            break;
        }
        for (std::size_t i = 0; i < store.m_haveAvatar.size(); ++i) {
            const UserHaveAvatar& held = store.m_haveAvatar[i];
            if (held.num < 1) continue;
            const AppAvatar& master = game.getAvatarData(held.avatarId);
            const bool worn = isWorn(store, held.avatarId);
            // The held number was tested before the worn piece is taken off, so a single worn
            // piece in a sale grid still makes a cell, with num 0; accept_ sees that reduced
            // number.
            add({.itemId = held.avatarId,
                 .rare = rarityOf(master.rarity),
                 .num = held.num - (worn && source.forSale ? 1 : 0),
                 .equip = worn,
                 .isLock = held.lock_flg != 0,
                 .sense = master.atr,
                 .category = static_cast<int>(master.category),
                 .timeStamp = held.sortUnixTimeCnt,
                 .kind = ItemKind::Avatar,
                 .baseIndex = static_cast<int>(i)},
                engine, master.sex);
        }
        break;
    case ItemKind::Item:
        for (const UserItem& held : store.m_item) {
            if (held.num < 1) continue;
            // The condition says when to skip: a friend's grid drops present tickets, the player's
            // own drops items that fail the interval check.
            if (source.friendItems ? game.getItemData(held.itemId).category == ItemCategoryEnum::PresentTicket
                                   : !game.checkAppItemInterval(held.itemId)) {
                continue;
            }
            add({.itemId = held.itemId, .num = held.num, .timeStamp = held.sortUnixTimeCnt, .kind = ItemKind::Item},
                engine, none);
        }
        if (source.friendItems) break;
        // Tickets are filed in the lists of kind_, which is Item, while their own kind is
        // GachaTicket for picture and name. That is why add files by kind_ and not by cell.kind.
        for (const UserGachaTicket& held : store.m_gachaticket) {
            if (held.num < 1) continue;
            add({.itemId = held.itemId,
                 .num = held.num,
                 .timeStamp = held.sortUnixTimeCnt,
                 .kind = ItemKind::GachaTicket},
                engine, none);
        }
        break;
    case ItemKind::Interior:
        for (std::size_t i = 0; i < store.m_haveInterior.size(); ++i) {
            const UserHaveInterior& held = store.m_haveInterior[i];
            if (held.num < 1) continue;
            const AppInterior& master = game.getInteriorData(held.interiorId);
            add({.itemId = held.interiorId,
                 .rare = rarityOf(master.rarity),
                 .num = held.num,
                 .isLock = held.lock_flg != 0,
                 .category = static_cast<int>(master.category),
                 .timeStamp = held.sortUnixTimeCnt,
                 .kind = ItemKind::Interior,
                 .baseIndex = static_cast<int>(i)},
                engine, none);
        }
        break;
    default: break;
    }
}

void GridCells::add(const GridCell& cell, IdxList::ItemIdxList& engine, AvatarSexEnum avatarSex) {
    // Refused before an index is taken, so the indices run without gaps.
    if (accept_ && !accept_(cell)) return;
    const int index = static_cast<int>(cells.size());
    cells.push_back(cell);
    const auto file = [&](int category, int filter) { engine.setIdxData(index, {kind_, category, filter}); };
    // Every cell is in the list of all categories and in that of its own.
    const int all = kind_ == ItemKind::Interior ? static_cast<int>(InteriorCategory::None) : -1;
    std::vector<int> categories{all};
    // Support items have no categories and stay in the one list. The second test keeps a cell
    // whose category is already the "all" value from being entered twice in the same list.
    if (kind_ != ItemKind::Item && cell.category != all) categories.push_back(cell.category);

    // Kinds without option filters use the single filter 0.
    std::vector<int> filters{0};
    if (kind_ == ItemKind::Crop) {
        // A crop cell goes under no filter and under one of the two others, by whether it is a
        // seed.
        filters = {int(CropOptFilter::None),
                   int(cell.rank == CropRankEnum::Seed ? CropOptFilter::Seed : CropOptFilter::Produce)};
    } else if (kind_ == ItemKind::Avatar) {
        filters = {int(AvaOptFilter::All)};
        // Each combined filter has a list of its own, so showing one needs no merging. A man's
        // item goes under All, Man, ManCommon and ManWoman, but not under Common, Woman or
        // WomanCommon.
        switch (avatarSex) {
        case AvatarSexEnum::None:
            filters.insert(filters.end(),
                           {int(AvaOptFilter::Common), int(AvaOptFilter::WomanCommon), int(AvaOptFilter::ManCommon)});
            break;
        case AvatarSexEnum::Man:
            filters.insert(filters.end(),
                           {int(AvaOptFilter::Man), int(AvaOptFilter::ManCommon), int(AvaOptFilter::ManWoman)});
            break;
        case AvatarSexEnum::Woman:
            filters.insert(filters.end(),
                           {int(AvaOptFilter::Woman), int(AvaOptFilter::WomanCommon), int(AvaOptFilter::ManWoman)});
            break;
        }
    }
    // One entry for each pair: an avatar cell with its own category has 2 categories and 4
    // filters, so it enters 8 lists.
    for (const int category : categories) {
        for (const int filter : filters) file(category, filter);
    }
}

// The namespace is written out because a plain at would find this member instead of the free
// function.
const GridCell& GridCells::at(int index) const {
    return grelo::at(cells, index);
}

// Writing to the cell does not refile it. A changed category shows in the lists after the next
// collect, and a changed sort key needs a new sort.
GridCell& GridCells::at(int index) {
    return grelo::at(cells, index);
}

// Looks up by the cell's own kind, so a ticket among the support items is found as a ticket. An
// item without a summary gives an empty name.
std::string GridCells::name(int index) const {
    const GridCell& cell = at(index);
    const auto summary = summarizeItem(cell.kind, cell.itemId);
    return summary ? summary->name : std::string();
}

// Keeps the order of shown, so an already sorted list stays sorted.
std::vector<int> GridCells::matching(const std::vector<int>& shown, std::string_view keyword) const {
    if (keyword.empty()) return shown;
    // Support items are not searched: their list has no keyword button.
    if (kind_ == ItemKind::Item) return {};
    std::vector<int> found;
    for (const int index : shown) {
        if (containsFolded(name(index), keyword)) found.push_back(index);
    }
    return found;
}

// The player's own sex together with the items for both; any other value of sex starts with All.
IdxList::AvaOptFilter defaultAvatarFilter(SexEnum sex) {
    switch (sex) {
    case SexEnum::Man: return AvaOptFilter::ManCommon;
    case SexEnum::Woman: return AvaOptFilter::WomanCommon;
    default: return AvaOptFilter::All;
    }
}

} // namespace grelo
