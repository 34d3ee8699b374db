/*
 * Turns the server's records into uniform NoticeRow entries, one builder for each tab, and decides
 * which notices are unread and which player a row leads to. noticeRows() picks the builder by tab;
 * the builders read NoticeLists without changing it and look up names in its shared user map. Only
 * countUnread() changes its arguments. Nothing here draws or sends anything, so the rows can be
 * rebuilt whenever the lists or the tab change.
 */
#include "game/notices/box/notice_rows.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"

namespace grelo {
namespace {

const char* consumeTypeKey(ConsumeType type) {
    switch (type) {
    case ConsumeType::None: return "NoticeMain#133";
    case ConsumeType::AP_RECOVERY: return "NoticeMain#137";
    case ConsumeType::FARM_LEVEL_UP: return "NoticeMain#138";
    case ConsumeType::FRIEND_SPACE_UPGRADE: return "NoticeMain#139";
    case ConsumeType::HOUSE_UPGRADE: return "NoticeMain#140";
    case ConsumeType::ITEM_CAPACITY_EXTENSION: return "NoticeMain#141";
    case ConsumeType::FARM_FIELD_EXTENSION: return "NoticeMain#142";
    case ConsumeType::CONTEST_TICKET: return "NoticeMain#143";
    case ConsumeType::CONTEST_SERIOUS_YELL: return "NoticeMain#144";
    case ConsumeType::DEC_DIVORCE: return "NoticeMain#145";
    case ConsumeType::LOTTERY_APPLY: return "NoticeMain#146";
    case ConsumeType::CHANGE_NAME: return "NoticeMain#147";
    // Types without a text give null, which consumeTypeText() turns into an empty string rather
    // than passing it to T::_.
    default: return nullptr;
    }
}

std::string consumeTypeText(ConsumeType type) {
    const char* key = consumeTypeKey(type);
    return key ? T::_(key) : "";
}

// Tickets take a different wording for their number than other items, both in purposeText() and in
// consumedRows().
bool countsTickets(ItemKind kind) {
    return kind == ItemKind::GachaTicket || kind == ItemKind::GratuitousAlgt || kind == ItemKind::OnerousAlgt;
}

// A row whose time cannot be read is shown without it.
std::string dayText(std::string_view dttm) {
    // The time of day is dropped: "2020-03-05 14:07:00" becomes "2020/03/05".
    const auto t = CommonFunc::trySplitDateTime(dttm);
    if (dttm.empty() || !t) return {};
    return fmt::format("{:04}/{:02}/{:02}", t->year, t->month, t->day);
}

// Keeps hours and minutes but not seconds: "2020-03-05 14:07:30" becomes "2020/03/05 14:07". An
// unreadable time gives an empty string, and buildRow() then leaves the time out.
std::string minuteText(std::string_view dttm) {
    const auto t = CommonFunc::trySplitDateTime(dttm);
    if (!t) return {};
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}", t->year, t->month, t->day, t->hour, t->minute);
}

// The text behind the key arranges the five numbers, so the layout of the date can differ between
// texts.
std::string keyedTime(const char* key, std::string_view dttm) {
    const auto t = CommonFunc::trySplitDateTime(dttm);
    if (!t) return {};
    return T::_(key, t->year, t->month, t->day, t->hour, t->minute);
}

// Ids below 1 mean no player and give null, as does an id missing from the map. The pointer leads
// into lists.users and holds only as long as that entry does.
const OtherUserData* userOf(const NoticeLists& lists, int id) {
    const auto found = lists.users.find(id);
    return id >= 1 && found != lists.users.end() ? &found->second : nullptr;
}

std::string itemName(ItemKind kind, int id) {
    return CommonFunc::getItemName(kind, id, true);
}

std::vector<NoticeRow> noticeRows(const NoticeLists& lists) {
    std::vector<NoticeRow> rows;
    for (const NoticeList& notice : lists.notices) {
        // A row counts as read only if check_flag is set and checke is 1; openNotice() sees to
        // both when the notice is tapped.
        rows.push_back({.idx = notice.id,
                        .title = notice.title,
                        .kind = notice.kind,
                        .dttm = dayText(notice.stDttm),
                        .alreadyFlag = notice.check_flag != 0 && notice.checke == 1});
    }
    return rows;
}

std::vector<NoticeRow> historyRows(const NoticeLists& lists) {
    std::vector<NoticeRow> rows;
    for (const UserHistory& line : lists.history) {
        // idx and kind keep their default of 0, as a history line has no item; its icon comes from
        // the sender instead.
        rows.push_back({.userId = line.sendUserId, .title = line.text, .dttm = minuteText(line.dttm)});
    }
    return rows;
}

std::vector<NoticeRow> receivedRows(const NoticeLists& lists) {
    std::vector<NoticeRow> rows;
    for (const PresentInfo& present : lists.received) {
        const OtherUserData* sender = userOf(lists, present.userId);
        // With an unknown sender this part of the title stays empty, whereas presentedRows() falls
        // back to a text of its own.
        const std::string from = sender ? T::_("NoticeMain#608", sender->name) : "";
        std::string count;
        // A single item gets no count. From 2 on, money and gold show the bare number, and other
        // kinds get their wording from getItemNum().
        if (present.num >= 2) {
            const bool bare = present.kind == ItemKind::Money || present.kind == ItemKind::Gold;
            count =
                bare ? std::to_string(present.num) : CommonFunc::getItemNum(present.kind, present.num, present.itemId);
        }
        rows.push_back({.idx = present.itemId,
                        .userId = present.userId,
                        .title = T::_("NoticeMain#616", from, itemName(present.kind, present.itemId), count),
                        .kind = static_cast<int>(present.kind),
                        .dttm = keyedTime("NoticeMain#626", present.dttm)});
    }
    return rows;
}

std::vector<NoticeRow> presentedRows(const NoticeLists& lists) {
    std::vector<NoticeRow> rows;
    for (const PresentInfo& present : lists.presented) {
        const OtherUserData* receiver = userOf(lists, present.userId);
        const std::string to = receiver ? T::_("NoticeMain#638", receiver->name) : T::_("NoticeMain#640");
        // As with received presents, the count appears from 2 on, but here one text serves all
        // kinds, money and gold included.
        const std::string count = present.num >= 2 ? T::_("NoticeMain#647", present.num) : "";
        rows.push_back({.idx = present.itemId,
                        .userId = present.userId,
                        .title = T::_("NoticeMain#648", to, itemName(present.kind, present.itemId), count),
                        .kind = static_cast<int>(present.kind),
                        .dttm = keyedTime("NoticeMain#658", present.dttm)});
    }
    return rows;
}

// The first detail that is present names the purpose, in the order shop product, gacha product,
// gacha step, sweep. Without any of them the general text of the type is used, which may be empty.
std::string purposeText(const ConsumeLogInfo& entry) {
    if (entry.shopProductInfo) return entry.shopProductInfo->name;
    if (entry.gachaProductInfo) return entry.gachaProductInfo->name;
    if (entry.gachaStepData) return entry.gachaStepData->name;
    if (const auto& sweep = entry.sweepInfo) {
        // A sweep has no name of its own, so its text is put together from the prize, the number
        // won, the counting word for that kind and the lottery text.
        return T::_("NoticeMain#687", itemName(sweep->win_item_kind, sweep->win_item_id), sweep->win_item_num,
                    T::_(countsTickets(sweep->win_item_kind) ? "NoticeMain#689(1)" : "NoticeMain#689(2)"),
                    consumeTypeText(ConsumeType::LOTTERY_APPLY));
    }
    return consumeTypeText(entry.type);
}

std::vector<NoticeRow> consumedRows(const NoticeLists& lists) {
    std::vector<NoticeRow> rows;
    for (const ConsumeLogInfo& entry : lists.consumed) {
        std::string amount;
        if (entry.amount >= 2)
            amount = T::_(countsTickets(entry.kind) ? "NoticeMain#710" : "NoticeMain#712", entry.amount);
        // The user id is passed on even if it is the player's own; rowUser() sorts that case out
        // when the row is tapped.
        rows.push_back({.idx = entry.itemId,
                        .userId = entry.userId,
                        .title = T::_("NoticeMain#716", purposeText(entry), itemName(entry.kind, entry.itemId), amount),
                        .kind = static_cast<int>(entry.kind),
                        .dttm = keyedTime("NoticeMain#729", entry.dttm)});
    }
    return rows;
}

} // namespace

// The result of a match is kept in check_flag, so shownIds can be emptied. With unread notices 3,
// 5 and 8 and shown ids 5 and 9, notice 5 becomes read, 9 is dropped as unlisted, and the result
// is 2. A second call with no ids gives 2 again.
int countUnread(std::vector<NoticeList>& notices, std::vector<int>& shownIds) {
    int unread = 0;
    for (NoticeList& notice : notices) {
        if (const auto shown = std::ranges::find(shownIds, notice.id); shown != shownIds.end()) {
            shownIds.erase(shown);
            notice.check_flag = 1;
        }
        if (notice.check_flag == 0) ++unread;
    }
    shownIds.clear();
    return unread;
}

std::vector<NoticeRow> noticeRows(NoticeKind tab, const NoticeLists& lists) {
    switch (tab) {
    // This picks the one-argument overload above, not this function again.
    case NoticeKind::Manage: return noticeRows(lists);
    case NoticeKind::Play: return historyRows(lists);
    case NoticeKind::Received: return receivedRows(lists);
    case NoticeKind::Presented: return presentedRows(lists);
    case NoticeKind::Consumed: return consumedRows(lists);
    }
    return {};
}

// 0 tells OnListTap() that the row opens no card. For player 7, a spending row of user 7 gives 0
// and one of user 9 gives 9; negative ids give 0 on any tab.
int rowUser(NoticeKind tab, const NoticeRow& row, int ownId) {
    if (tab == NoticeKind::Manage || row.userId < 0) return 0;
    if (tab == NoticeKind::Consumed && row.userId == ownId) return 0;
    return row.userId;
}

} // namespace grelo
