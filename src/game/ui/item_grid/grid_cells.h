#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/item_idx_list.h"
#include "game/data/kinds.h"

namespace grelo {

class AppUserData;

/// One cell of an item grid: a held item, or one rank of a held crop. A value, read by index.
struct GridCell {
    int itemId = 0;
    int rare = 0;
    CropRankEnum rank = CropRankEnum::Seed;
    int num = 0;
    bool equip = false;
    bool isLock = false;
    int sense = 0;
    int harvestUp = 0;
    int category = 0;
    std::int64_t timeStamp = 0; ///< Larger is newer.
    /// The kind of its picture: that of the list, or GachaTicket for a ticket among the support items.
    ItemKind kind = ItemKind::Crop;
    /// Its record's position in the store's list of its kind; -1 for crops and support items.
    int baseIndex = -1;

    /// A crop's picture is that of its rank.
    ItemKind pictureKind() const { return kind == ItemKind::Crop ? cropItemKind(rank) : kind; }
};

struct GridSource {
    ItemKind kind = ItemKind::Crop;
    /// Every avatar item that may be shown by now, held or not, instead of the held ones.
    bool pictureBook = false;
    /// A worn avatar item counts one less, since the piece being worn cannot be sold.
    bool forSale = false;
    /// Support items as a friend's grid lists them: every one held but the present tickets, and no gacha tickets.
    bool friendItems = false;
    /// Leaves out the cells that it refuses, such as what may not be given away. Empty keeps every cell.
    std::function<bool(const GridCell&)> accept;
};

/// The cells of one kind, each entered in the index lists under its categories and option filters.
class GridCells {
public:
    std::vector<GridCell> cells;

    /// Replaces the cells with what `store` holds of the kind, and refills the kind's index lists of `engine`.
    /// The engine's comparers stay.
    void collect(const AppUserData& store, IdxList::ItemIdxList& engine, GridSource source);

    ItemKind kind() const { return kind_; }
    const GridCell& at(int index) const;
    GridCell& at(int index);
    /// The master name by which a keyword finds the cell.
    std::string name(int index) const;
    /// The entries of `shown` whose names hold the keyword, ignoring case, kana type and width.
    std::vector<int> matching(const std::vector<int>& shown, std::string_view keyword) const;

private:
    void add(const GridCell& cell, IdxList::ItemIdxList& engine, AvatarSexEnum avatarSex);

    ItemKind kind_ = ItemKind::Crop;
    std::function<bool(const GridCell&)> accept_;
};

/// The option filter of the avatar lists that a new list setting starts with, by the player's sex.
IdxList::AvaOptFilter defaultAvatarFilter(SexEnum sex);

} // namespace grelo
