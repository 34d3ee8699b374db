/*
 * Looks up campaigns by id and compares their time limits with the server's time rather than the
 * device's clock.
 */
#include "game/home/campaign/campaign_times.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/home/home_screen.h"

namespace grelo {
namespace {

DateTime now() {
    return CommonFunc::getServerRequestTime();
}

} // namespace

SerialCampaign* findCampaign(HomeScreen& home, int id) {
    // The pointer leads into the list itself, so keep the id and look it up again after any wait.
    const auto found = std::ranges::find(home.serialInfoList, id, &SerialCampaign::id);
    return found == home.serialInfoList.end() ? nullptr : &*found;
}

bool hasNotBegun(const SerialCampaign& campaign) {
    // The comparisons are strict: at exactly the start time the campaign has begun, and at exactly
    // the end time it has not yet ended.
    return !campaign.acceptStDttm.empty() && now() < CommonFunc::setDateTime(campaign.acceptStDttm);
}

bool hasEnded(const SerialCampaign& campaign) {
    return !campaign.acceptEdDttm.empty() && now() > CommonFunc::setDateTime(campaign.acceptEdDttm);
}

bool isLockedOut(const SerialCampaign& campaign) {
    return !campaign.lockOutDttm.empty() && now() < CommonFunc::setDateTime(campaign.lockOutDttm);
}

TimeWords timeWords(std::string_view time) {
    const DateParts t = CommonFunc::splitDateTime(time);
    return {t.year, t.month, t.day, t.hour, t.minute};
}

} // namespace grelo
