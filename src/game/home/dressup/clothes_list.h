#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/data/item_idx_list.h"
#include "game/data/records/holdings.h"

namespace grelo {

/// The held avatar items that the dress-up screen offers, by category, sort and keyword, and the sort that the
/// settings file "ClothesListConf" keeps. It draws nothing.
class ClothesList {
public:
    static constexpr const char* listLocalDataFileName = "ClothesListConf";

    /// Reads the settings file; a file without an entry for avatar items gets one, written at once.
    void setListSetting();
    /// Writes the settings file; a failure is ignored.
    void save() const;

    IdxList::Sort sort() const;
    /// One step along newest, rarest, least rare, locked and most held. A stored sort outside that cycle stays.
    void nextSort();

    /// Offers the held items that suit the player, each under all categories and under its own.
    void initCategoryList(const std::vector<UserHaveAvatar>& held, SexEnum sex, bool married);
    /// Chooses the shown list: the category's items in the present sort, narrowed by the keyword.
    void setKindList(AvatarCategoryEnum category);
    /// Sorts again with the present sort, as after a save or a lock.
    void changeSort() { engine_.changeSort(sort(), true); }

    /// The offered item at a position of the shown list.
    UserHaveAvatarEx& shown(std::size_t position) {
        return itemList.at(static_cast<std::size_t>(actIdxList.at(position)));
    }
    /// The offered item of that id, or null.
    UserHaveAvatarEx* find(int avatarId);

    std::vector<UserHaveAvatarEx> itemList;
    /// Indexes into `itemList`, in shown order.
    std::vector<int> actIdxList;
    /// Empty for none.
    std::string keyword;

private:
    void entrySortFuncs();
    ListConfig& listConf() { return fileCtrl_.container.configs.at(confIndex_); }
    const ListConfig& listConf() const { return fileCtrl_.container.configs.at(confIndex_); }

    int srtUpdateTimeDesc(int a, int b) const;

    FileControler<ListConfigContainer> fileCtrl_;
    /// By index, since the container's list may grow.
    std::size_t confIndex_ = 0;
    IdxList::ItemIdxList engine_;
};

} // namespace grelo
