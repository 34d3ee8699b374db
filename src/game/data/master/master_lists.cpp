/*
 * Looks up master records by id, either by halving an ordered list or by scanning from the front.
 * Most misses end in a shared blank record, so a reference can be returned without a null check;
 * genres, tips and ranking costs are returned by value because their blank carries the id that was
 * asked for.
 */
#include "game/data/master/master_lists.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/master/binary_search.h"

namespace grelo {
namespace {

// One static object per record type and key, so the reference outlives the call and all such
// misses share it. The key initialises the first member of the record, so the order of members in
// those structs matters. With AppField, -1 and 0 make two separate blanks.
template <class Record, int key>
const Record& blank() {
    static const Record record{key};
    return record;
}

// Needs no order in the list; of several equal keys the first one wins. The pointer leads into the
// list and dies when the list is replaced.
template <class Record>
const Record* findBy(const std::vector<Record>& list, int Record::*key, int wanted) {
    const auto found = std::ranges::find(list, wanted, key);
    return found == list.end() ? nullptr : &*found;
}

template <int blankKey, class Record>
const Record& scan(const std::vector<Record>& list, int wanted, int Record::*key = &Record::id) {
    const Record* found = findBy(list, key, wanted);
    return found ? *found : blank<Record, blankKey>();
}

// A negative index is the search's sign for a miss. On a list out of order, halving can miss an id
// that is there.
template <int blankKey, class Record>
const Record& halve(const std::vector<Record>& list, int wanted, std::unordered_map<int, int>* idxCache = nullptr) {
    const int index = CommonFunc::BinarySearchID(list, wanted, idxCache);
    return index >= 0 ? at(list, index) : blank<Record, blankKey>();
}

} // namespace

// Only couple and resort farms are told apart; every other farm type falls through to the player's
// own layout.
const std::vector<AppField>& MasterLists::farmCells(FarmType farm) const {
    if (farm == FarmType::Couple) return m_appCoupleFarm;
    return farm == FarmType::Resort ? m_appResortFarm : m_appMyFarm;
}

const std::vector<AppField>& MasterLists::fixedAnchors(FarmType farm) const {
    if (farm == FarmType::Couple) return m_appCoupleFixed;
    return farm == FarmType::Resort ? m_appResortFixed : m_appMyFixed;
}

const AppField& MasterLists::getMyFarmData(int id) const {
    return scan<-1>(m_appMyFarm, id);
}

const AppField& MasterLists::getCoupleFarmData(int id) const {
    return scan<0>(m_appCoupleFarm, id);
}

const AppField& MasterLists::getResortFarmData(int id) const {
    return scan<0>(m_appResortFarm, id);
}

const AppCrop& MasterLists::getCropData(int id) const {
    return halve<0>(m_appCrop, id);
}

const AppObject& MasterLists::getObjectData(int id) const {
    return halve<-1>(m_appObject, id);
}

const AppFountainObject& MasterLists::getFountainObjectData(int objectId) const {
    return halve<-1>(m_appFountainObject, objectId);
}

const AppAvatar& MasterLists::getAvatarData(int id) const {
    // A remembered position counts only while it lies inside the list and still holds the id. If
    // id 700 was at 12 and a new list has it at 15, the check fails and the search takes over. The
    // cast turns a negative position into a huge one, which the range test rejects.
    if (const auto cached = m_appAvatarIdxCache.find(id); cached != m_appAvatarIdxCache.end()) {
        const auto index = static_cast<std::size_t>(cached->second);
        if (index < m_appAvatar.size() && m_appAvatar[index].id == id) return m_appAvatar[index];
    }
    return halve<-1>(m_appAvatar, id, &m_appAvatarIdxCache);
}

const AppAvatarSeries& MasterLists::getAvatarSeriesData(int id) const {
    return scan<0>(m_appAvatarSeries, id);
}

const AppItem& MasterLists::getItemData(int id) const {
    return halve<0>(m_appItem, id);
}

const AppInterior& MasterLists::getInteriorData(int id) const {
    return halve<-1>(m_appInterior, id);
}

const AppHouse& MasterLists::getHouseData(int grade) const {
    // Houses are found by grade, not by id.
    return scan<0>(m_appHouse, grade, &AppHouse::grade);
}

const AppGacha& MasterLists::getGachaData(int id) const {
    return scan<0>(m_appGacha, id);
}

const AppFarmBG& MasterLists::getAppFarmBG(int id) const {
    return scan<0>(m_appFarmBG, id);
}

const AppHelp& MasterLists::getHelpData(int helpId) const {
    return scan<0>(m_appHelp, helpId);
}

const AppHelpChapter& MasterLists::getAppHelpChapter(int chapterId) const {
    return scan<0>(m_appHelpChapter, chapterId);
}

AppBBSGenre MasterLists::getAppBBSGenre(int genre) const {
    const AppBBSGenre* found = findBy(m_appBBSGenre, &AppBBSGenre::genre, genre);
    // The unknown genre keeps its number and gets a substitute name, so it can be shown like any
    // other.
    return found ? *found : AppBBSGenre{.genre = genre, .name = T::_("AppData#5846")};
}

AppTips MasterLists::getAppTips(int id) const {
    const AppTips* found = findBy(m_appTips, &AppTips::id, id);
    return found ? *found : AppTips{.id = id, .level = 1};
}

RankingCost MasterLists::getRankingCost(int id) const {
    const RankingCost* found = findBy(m_rankingCost, &RankingCost::id, id);
    return found ? *found : RankingCost{.id = id};
}

int MasterLists::getAppTipsCount(int level) const {
    return static_cast<int>(std::ranges::count_if(m_appTips, [&](const AppTips& tip) { return tip.level <= level; }));
}

std::vector<AppTips> MasterLists::getAppTipsList(int level) const {
    std::vector<AppTips> tips = m_appTips;
    // Filtering works on a copy, so the master list is untouched and the order kept. Level 0 is
    // raised to 1: tips of level 1 stay, those of level 2 go.
    std::erase_if(tips, [&](const AppTips& tip) { return tip.level > std::max(level, 1); });
    return tips;
}

bool MasterLists::checkAppItemInterval(int itemId) const {
    const AppItem& item = getItemData(itemId);
    const DateTime now = CommonFunc::getServerRequestTime();
    // An empty bound leaves that side open. It is tested first, so empty text is not passed on to
    // be parsed as a date.
    return (item.stDttm.empty() || now >= CommonFunc::setDateTime(item.stDttm)) &&
           (item.edDttm.empty() || now <= CommonFunc::setDateTime(item.edDttm));
}

} // namespace grelo
