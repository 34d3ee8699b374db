/*
 * Builds the lists of users and couples of one tab from the server's reply, then sorts them and
 * looks members up. `read` fills users and couples first and then passes each user's friendship
 * and login on to the couple with the same `coupleIdx`. `sortBy` orders both lists by the same
 * key, which relies on the values `read` put into the couples.
 */
#include "game/farm/actions/visit_list.h"

#include <algorithm>

#include "engine/io/json.h"
#include "game/core/dates.h"

namespace grelo {
namespace {

template <class Entry>
DateTime lastLogin(const Entry& entry) {
    return CommonFunc::setDateTime(entry.lastLoginDttm);
}

// Descending, and stable, so entries that tie keep the order they had. Any kind other than `Login`
// sorts by friendship.
template <class Entry>
void sortEntries(std::vector<Entry>& entries, SortKind order) {
    if (order == SortKind::Login) {
        std::ranges::stable_sort(entries, std::greater(), lastLogin<Entry>);
    } else {
        std::ranges::stable_sort(entries, std::greater(), &Entry::friendship);
    }
}

} // namespace

VisitList VisitList::read(const Json& reply) {
    VisitList list;
    setZazazoEntryUserInfo(list.zazazoUsers, reply["users"]);
    setZazazoEntryCoupleInfo(list.zazazoCouples, reply["couples"]);
    setZazazoEntryUserFriendshipInfo(list.zazazoUsers, reply["friendships"]);
    list.singleContestFlag = reply["contest_user"].asBool(false);
    list.coupleContestFlag = reply["contest_couple"].asBool(false);

    for (ZazazoEntryUserInfo& user : list.zazazoUsers) {
        // Only friends' logins count.
        if (user.friendship < 0) user.lastLoginDttm.clear();
        const auto couple = std::ranges::find(list.zazazoCouples, user.coupleIdx, &ZazazoEntryCoupleInfo::coupleIdx);
        if (couple == list.zazazoCouples.end()) continue;
        // Members at 30 and 80 leave a couple that started at 0 with 80, whichever comes first.
        couple->friendship = std::max(couple->friendship, user.friendship);
        if (lastLogin(user) > lastLogin(*couple)) couple->lastLoginDttm = user.lastLoginDttm;
    }
    return list;
}

void VisitList::sortBy(SortKind order) {
    sortEntries(zazazoUsers, order);
    sortEntries(zazazoCouples, order);
}

// The pointer looks into `zazazoUsers`, so a later `sortBy` may leave it on a different user.
const ZazazoEntryUserInfo* VisitList::member(int coupleIdx, PartEnum part) const {
    const auto found = std::ranges::find_if(
        zazazoUsers, [&](const ZazazoEntryUserInfo& user) { return user.coupleIdx == coupleIdx && user.part == part; });
    return found == zazazoUsers.end() ? nullptr : &*found;
}

} // namespace grelo
