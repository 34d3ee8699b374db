/*
 * Keeps the rows for the held avatar items and derives the shown order from them. initCategoryList
 * fills itemList and enters each row's index into the sorting engine; setKindList then asks the
 * engine for one category in the present sort and copies the indexes whose names match the keyword
 * into actIdxList. The settings must be loaded by setListSetting before anything reads the sort,
 * since confIndex_ points at the entry found or made there.
 */
#include "game/home/dressup/clothes_list.h"

#include <algorithm>

#include "engine/io/strings.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/home/dressup/outfit_editing.h"

namespace grelo {
namespace {

using IdxList::Sort;

constexpr int kAvatarKind = static_cast<int>(ItemKind::Avatar);
constexpr Sort kSortCycle[] = {Sort::UpdateTimeDesc, Sort::RareDesc, Sort::RareAsc, Sort::LockItem, Sort::ItemNum};

/// Sorts that this screen has no comparer of its own for, such as a farm list's, are kept without sorting.
constexpr Sort kStoredOrderSorts[] = {Sort::HarvestUpDesc, Sort::HarvestUpAsc, Sort::Max};

// Comparer result that puts the larger value first: 5 against 3 gives -1, 3 against 5 gives 1.
// Comparing instead of subtracting cannot overflow.
int descending(long long a, long long b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

} // namespace

void ClothesList::setListSetting() {
    fileCtrl_.load(listLocalDataFileName);
    auto& configs = fileCtrl_.container.configs;
    const auto found = std::ranges::find(configs, kAvatarKind, &ListConfig::kind);
    if (found != configs.end()) {
        confIndex_ = static_cast<std::size_t>(found - configs.begin());
        return;
    }
    configs.push_back({.kind = kAvatarKind, .optFilter = 0, .sort = Sort::UpdateTimeDesc});
    confIndex_ = configs.size() - 1;
    save();
}

void ClothesList::save() const {
    fileCtrl_.save(listLocalDataFileName);
}

IdxList::Sort ClothesList::sort() const {
    return listConf().sort;
}

void ClothesList::nextSort() {
    const auto* found = std::ranges::find(kSortCycle, sort());
    if (found == std::end(kSortCycle)) return;
    ++found;
    // From ItemNum, the last entry, the step runs off the end and wraps round to UpdateTimeDesc.
    // The change stays in memory until save().
    listConf().sort = found == std::end(kSortCycle) ? kSortCycle[0] : *found;
}

void ClothesList::initCategoryList(const std::vector<UserHaveAvatar>& held, SexEnum sex, bool married) {
    itemList.clear();
    actIdxList.clear();
    engine_.clearIdxListAll(true);
    entrySortFuncs();
    for (const UserHaveAvatar& have : held) {
        const AppAvatar& item = AppFunc::getGameData().getAvatarData(have.avatarId);
        if (item.id < 0 || !OutfitEditing::suits(item, sex)) continue;
        // Drops items meant for the other marital state; an isMarried value that is neither of the
        // two passes for everyone.
        if (item.isMarried == (married ? MarriedEnum::UnMarried : MarriedEnum::Married)) continue;
        UserHaveAvatarEx row;
        static_cast<UserHaveAvatar&>(row) = have;
        row.rarity = item.rarity;
        itemList.push_back(row);
        // The engine stores positions in itemList, so rows must not be removed or reordered
        // without entering all of them again.
        const int idx = static_cast<int>(itemList.size()) - 1;
        engine_.setIdxData(idx, AvatarCategoryEnum::None, IdxList::AvaOptFilter::None);
        engine_.setIdxData(idx, item.category, IdxList::AvaOptFilter::None);
    }
}

void ClothesList::setKindList(AvatarCategoryEnum category) {
    // Items are entered under no filter, and nothing here sets one: a filter in the file would only hide them all.
    const IdxList::ListKey key(category, IdxList::AvaOptFilter::None);
    actIdxList.clear();
    for (const int idx : engine_.setActiveList(key, sort())) {
        const auto& name =
            AppFunc::getGameData().getAvatarData(itemList.at(static_cast<std::size_t>(idx)).avatarId).name;
        if (keyword.empty() || containsFolded(name, keyword)) actIdxList.push_back(idx);
    }
}

UserHaveAvatarEx* ClothesList::find(int avatarId) {
    const auto found = std::ranges::find(itemList, avatarId, &UserHaveAvatar::avatarId);
    return found == itemList.end() ? nullptr : &*found;
}

int ClothesList::srtUpdateTimeDesc(int a, int b) const {
    const auto& x = itemList.at(static_cast<std::size_t>(a));
    const auto& y = itemList.at(static_cast<std::size_t>(b));
    if (const int byTime = descending(x.sortUnixTimeCnt, y.sortUnixTimeCnt)) return byTime;
    // Equal times fall back to the higher id first: ids 10 and 25 give 15, which puts 25 ahead.
    return y.avatarId - x.avatarId;
}

void ClothesList::entrySortFuncs() {
    const auto row = [this](int idx) -> const UserHaveAvatarEx& { return itemList.at(static_cast<std::size_t>(idx)); };
    // Ties in a sort's own value are settled by newest first, so the order stays definite.
    const auto then = [this](int first, int a, int b) { return first != 0 ? first : srtUpdateTimeDesc(a, b); };
    const auto kind = ItemKind::Avatar;
    engine_.entrySortFunc(kind, Sort::None, [this](int a, int b) { return srtUpdateTimeDesc(a, b); });
    // Only the rarity is negated; among equal rarities the newest still comes first. Rarity 3
    // against 5 gives -1.
    engine_.entrySortFunc(kind, Sort::RareAsc, [=](int a, int b) {
        return then(-descending(int(row(a).rarity), int(row(b).rarity)), a, b);
    });
    engine_.entrySortFunc(kind, Sort::RareDesc,
                          [=](int a, int b) { return then(descending(int(row(a).rarity), int(row(b).rarity)), a, b); });
    engine_.entrySortFunc(kind, Sort::UpdateTimeDesc, [this](int a, int b) { return srtUpdateTimeDesc(a, b); });
    engine_.entrySortFunc(kind, Sort::LockItem,
                          [=](int a, int b) { return then(descending(row(a).lock_flg, row(b).lock_flg), a, b); });
    engine_.entrySortFunc(kind, Sort::ItemNum,
                          [=](int a, int b) { return then(descending(row(a).num, row(b).num), a, b); });
    for (const Sort kept : kStoredOrderSorts) engine_.entrySortFunc(kind, kept, [](int, int) { return 0; });
}

} // namespace grelo
