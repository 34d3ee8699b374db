/*
 * Puts the server's constants and the farms' level counts into the global tunables, and prunes the
 * waiting notices by id or by period.
 */
#include "game/data/app_game_data.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"

namespace grelo {
namespace {

// Levels count from 0, so a highest level of 2 gives 3; without cells the result is 1.
int levelCount(const std::vector<AppField>& cells) {
    int highest = 0;
    for (const AppField& cell : cells) highest = std::max(highest, cell.level);
    return highest + 1;
}

} // namespace

AppGameData::AppGameData() : m_errorSceneName(AppDefine::SCENE_NAME_START()) {}

void AppGameData::setGameConstData() const {
    AppDefine::Tunables& tunables = AppDefine::tunables();
    m_constData.publish(tunables);
    tunables.FARM_OWN_FIELD_LEVEL_MAX = levelCount(m_appMyFarm);
    tunables.FARM_COUPLE_FIELD_LEVEL_MAX = levelCount(m_appCoupleFarm);
    tunables.FARM_RESORT_FIELD_LEVEL_MAX = levelCount(m_appResortFarm);
}

void AppGameData::noticeListRemoveAt(int id) {
    // The search runs from the back, so last.base() lies one past the match and std::prev steps
    // onto it.
    const auto last = std::ranges::find(m_noticeInfolist.rbegin(), m_noticeInfolist.rend(), id, &NoticeInfo::id);
    if (last != m_noticeInfolist.rend()) m_noticeInfolist.erase(std::prev(last.base()));
}

void AppGameData::setNoticeDttmRemoveIsActive() {
    const DateTime now = CommonFunc::getServerRequestTime();
    // One by one, so that an unreadable time leaves the list whole.
    for (auto notice = m_noticeInfolist.end(); notice != m_noticeInfolist.begin();) {
        // After an erase the iterator stands behind the removed notice, so this step reaches the
        // one before it and none is skipped.
        --notice;
        const bool current =
            CommonFunc::setDateTime(notice->stDttm) <= now && now <= CommonFunc::setDateTime(notice->edDttm);
        if (!current) notice = m_noticeInfolist.erase(notice);
    }
}

} // namespace grelo
