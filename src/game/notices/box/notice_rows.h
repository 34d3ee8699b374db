#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/records/history.h"
#include "game/data/records/notices.h"
#include "game/data/records/users.h"
#include "game/data/screen_kinds.h"

namespace grelo {

/// One row of the notice box, whichever tab it is on.
struct NoticeRow {
    /// A notice's id, or the id of the item whose picture the row shows.
    int idx = 0;
    /// The other player of the row; 0 or below for none.
    int userId = 0;
    std::string title;
    /// A notice's kind, which picks its icon, or the item's kind.
    int kind = 0;
    std::string dttm;
    /// False only for an unread notice.
    bool alreadyFlag = true;
};

/// What the five tabs list, as the server last sent it.
struct NoticeLists {
    std::vector<NoticeList> notices;
    std::vector<UserHistory> history;
    std::vector<PresentInfo> received;
    std::vector<PresentInfo> presented;
    std::vector<ConsumeLogInfo> consumed;
    std::map<int, OtherUserData> users;
};

/// The notices that count as unread. Those that the farm has shown since they were fetched (`shownIds`, which this
/// empties) are read now.
int countUnread(std::vector<NoticeList>& notices, std::vector<int>& shownIds);

std::vector<NoticeRow> noticeRows(NoticeKind tab, const NoticeLists& lists);

/// The player's own spending names nobody; a row of any other tab names its other player.
int rowUser(NoticeKind tab, const NoticeRow& row, int ownId);

} // namespace grelo
