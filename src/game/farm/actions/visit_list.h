#pragma once

#include <vector>

#include "game/data/records/contests.h"
#include "game/data/screen_kinds.h"

namespace grelo {

/// The tabs of the farm-visit list. The value is the request's "disp".
enum class ZazazoFarmKind { Friend, FriendCouple, UpperSingle, UpperCouple, FavoriteFriend, FavoriteFriendCouple };

/// The farms of one tab, as "farm.friend_list" gives them.
struct VisitList {
    std::vector<ZazazoEntryUserInfo> zazazoUsers;
    /// Each has the larger friendship and the later login of its two members.
    std::vector<ZazazoEntryCoupleInfo> zazazoCouples;
    bool singleContestFlag = false;
    bool coupleContestFlag = false;

    static VisitList read(const Json& reply);

    void sortBy(SortKind order);
    /// Null when the reply left that member out.
    const ZazazoEntryUserInfo* member(int coupleIdx, PartEnum part) const;
};

} // namespace grelo
