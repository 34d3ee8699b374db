/*
 * Builds the sorted rows of the decoration list from the user's held objects and keeps their sort
 * order in a device file. The constructor loads the order, or creates its record, and nextSort
 * then changes it in memory. select and sortPicture both read that same sort_, so the rows and the
 * button agree. The destructor writes it back.
 */
#include "game/farm/actions/decoration_rows.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/io/strings.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

using IdxList::Sort;

constexpr const char* listLocalDataFileName = "ActMenuObjListConf";
constexpr int objectKind = static_cast<int>(ItemKind::Object);

struct SortStep {
    Sort sort;
    std::string_view picture;
};

constexpr std::array<SortStep, 5> cycle{{
    {Sort::UpdateTimeDesc, "button_sort_latest"},
    {Sort::ItemNum, "button_409_0"},
    {Sort::HarvestUpDesc, "button_399_0"},
    {Sort::RareDesc, "button_sort_des"},
    {Sort::RareAsc, "button_sort_asc"},
}};

/// The larger comes first.
int primaryKey(const UserHaveObjectEx& row, Sort sort) {
    // All orders share one descending sort, so ascending ones negate their value: under RareAsc,
    // rarities 1 and 3 become -1 and -3, and 1 comes first. UpdateTimeDesc falls to 0 and leaves
    // the order to the later keys.
    switch (sort) {
    case Sort::RareDesc: return static_cast<int>(row.rarity);
    case Sort::RareAsc: return -static_cast<int>(row.rarity);
    case Sort::HarvestUpDesc: return row.harvestUp;
    case Sort::HarvestUpAsc: return -row.harvestUp;
    case Sort::ItemNum: return row.num;
    default: return 0;
    }
}

} // namespace

DecorationRows::DecorationRows() {
    fileCtrl.load(listLocalDataFileName);
    if (const ListConfig* listConf = fileCtrl.container.getConfig(objectKind)) {
        sort_ = listConf->sort;
    } else {
        // The record must exist before save, which dereferences what getConfig finds.
        fileCtrl.container.configs.push_back({.kind = objectKind});
        save();
    }
}

DecorationRows::~DecorationRows() {
    save();
}

std::vector<UserHaveObjectEx> DecorationRows::select(ObjectCategoryEnum category, bool fountains,
                                                     std::string_view keyword) const {
    const AppGameData& game = AppFunc::getGameData();
    std::vector<UserHaveObjectEx> rows;
    for (const UserHaveObject& held : AppFunc::getUserData().m_haveObject) {
        const AppObject& master = game.getObjectData(held.objectId);
        const bool isRarest = master.rarity == Raritykind::URare;
        const bool isFountain = game.getFountainObjectData(held.objectId).object_id != -1;
        // Both flags must equal fountains, so an object that meets just one of the two conditions
        // appears in neither list.
        if (held.num < 1 || master.category != category || isRarest != fountains || isFountain != fountains) continue;
        if (keyword.empty() || containsFolded(master.name, keyword)) {
            rows.push_back({held, master.rarity, master.harvestUp});
        }
    }
    // Equal primary keys fall back to the larger sortUnixTimeCnt, then the larger objectId, which
    // keeps the order stable between calls.
    std::ranges::sort(rows, std::greater(), [this](const UserHaveObjectEx& row) {
        return std::tuple(primaryKey(row, sort_), row.sortUnixTimeCnt, row.objectId);
    });
    return rows;
}

void DecorationRows::nextSort() {
    const auto step = std::ranges::find(cycle, sort_, &SortStep::sort);
    if (step == cycle.end()) return;
    // The last step wraps round: after RareAsc comes UpdateTimeDesc.
    sort_ = (step + 1 == cycle.end() ? cycle.begin() : step + 1)->sort;
}

std::string_view DecorationRows::sortPicture() const {
    const auto step = std::ranges::find(cycle, sort_, &SortStep::sort);
    return (step == cycle.end() ? cycle.begin() : step)->picture;
}

void DecorationRows::save() {
    fileCtrl.container.getConfig(objectKind)->sort = sort_;
    fileCtrl.save(listLocalDataFileName);
}

} // namespace grelo
