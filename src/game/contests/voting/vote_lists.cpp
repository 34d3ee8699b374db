/*
 * Turns the replies for the voting screen into records, and works out which of them become cards,
 * in what order and with which buttons. Reading a reply fills the records and sets the order on
 * show back to the reply's own. Sorting, leading and dropping then change the index lists alone,
 * and the card window cuts one page out of the result. The indexes hold until the records are
 * replaced, so both readers reset the order as their last step. The comparers and the button rules
 * are free functions without state of their own.
 */
#include "game/contests/voting/vote_lists.h"

#include <algorithm>
#include <numeric>

#include "game/core/dates.h"

namespace grelo {
namespace {

using enum VoteFilterKind;

/// An absent or empty login counts as the earliest.
DateTime loginOf(const std::string& text) {
    return CommonFunc::setDateTime(text);
}

// `compare` is three-way, and a negative result puts `x` first. The sort is stable, so records
// that tie stay in the order they had before it.
template <class Record, class Compare>
void sortOrder(std::vector<int>& order, const std::vector<Record>& records, Compare compare) {
    std::ranges::stable_sort(order, [&](int x, int y) { return compare(records.at(x), records.at(y)) < 0; });
}

// Just these two texts count as yes; "TRUE" or "2" reads as false.
bool readsBoolean(const Json& value) {
    const std::string text = value.asText();
    return text == "true" || text == "1";
}

} // namespace

// The contest, the offer, the price and the page stay as they were.
void VoteLists::clearForReply() {
    users.clear();
    couples.clear();
    shownUsers.clear();
    shownCouples.clear();
    ticketNum = 0;
    isEntry = false;
}

void VoteLists::readEntrants(const Json& reply, bool search, int playerId, int playerCoupleIdx) {
    clearForReply();
    // For a search the price is still replaced below if the reply carries one, while `atr` is not
    // read at all.
    if (!search) {
        atrNum = 0;
        ticketPrice = 0;
    }
    if (const Json contest = reply["contest"]) setZazazoInfo(zazazoInfo, contest);
    if (const Json rows = reply["users"]) setZazazoEntryUserInfo(users, rows);
    if (const Json ticket = reply["ticket"]) ticketNum = ticket.asInt();
    if (const Json entry = reply["entry"]) isEntry = readsBoolean(entry);
    if (const Json price = reply["ticket_price"]) ticketPrice = price.asInt();
    if (const Json rows = reply["couples"]) setZazazoEntryCoupleInfo(couples, rows);
    // Works on the user records, so it follows them, and it has to come before
    // `setCoupleEntryData`, which reads their friendship.
    if (const Json rows = reply["friendships"]) setZazazoEntryUserFriendshipInfo(users, rows);
    if (!search) {
        if (const Json atr = reply["atr"]) atrNum = atr.asInt();
        if (const Json offer = reply["serious_yell_info"]; offer.isObject() && !offer.empty())
            setSeriousYellInfo(seriousYellInfo, offer);
        if (const Json status = reply["user_status"]) user_status = status.asInt();
    }

    partnerId.reset();
    // A negative index stands for no couple. Two entrants who both have none must not pass for
    // partners.
    if (playerCoupleIdx >= 0) {
        const auto partner = std::ranges::find_if(users, [&](const ZazazoEntryUserInfo& user) {
            return user.userId != playerId && user.coupleIdx >= 0 && user.coupleIdx == playerCoupleIdx;
        });
        if (partner != users.end()) partnerId = partner->userId;
    }
    setCoupleEntryData();
    listUnitKind = zazazoInfo.entryUnit;
    page = 0;
    resetOrder();
}

void VoteLists::readVoters(const Json& reply) {
    // The couples and the tickets of the last entrant reply are left alone.
    users.clear();
    shownUsers.clear();
    if (const Json rows = reply["users"]) setZazazoEntryUserInfo(users, rows);
    total_pages = reply["total_pages"].asInt(0);
    // Voters are listed one by one even in a couple contest, so sorting and paging follow the
    // single rules while `isCoupleContest` still answers from the contest.
    listUnitKind = ZazazoEntryUnitKind::Single;
    // Page 5 of 3 becomes 2. With no pages the inner minimum gives -1, and the outer maximum
    // brings that back to 0, so the lower bound has to be applied last.
    page = std::max(std::min(page, total_pages - 1), 0);
    resetOrder();
}

// Position n shows record n: three users give 0, 1, 2, and an empty list gives an empty order.
void VoteLists::resetOrder() {
    shownUsers.resize(users.size());
    std::iota(shownUsers.begin(), shownUsers.end(), 0);
    shownCouples.resize(couples.size());
    std::iota(shownCouples.begin(), shownCouples.end(), 0);
}

// A couple takes the greatest friendship and the latest login found among its listed members, so
// the couple comparers need not look at the users. A couple that came with friendship 3 and has
// members with 5 and 8 ends at 8; one that came with 9 keeps it.
void VoteLists::setCoupleEntryData() {
    for (const ZazazoEntryUserInfo& user : users) {
        const auto couple = std::ranges::find(couples, user.coupleIdx, &ZazazoEntryCoupleInfo::coupleIdx);
        if (couple == couples.end()) continue;
        couple->friendship = std::max(couple->friendship, user.friendship);
        if (!user.lastLoginDttm.empty() &&
            (couple->lastLoginDttm.empty() || loginOf(user.lastLoginDttm) > loginOf(couple->lastLoginDttm))) {
            couple->lastLoginDttm = user.lastLoginDttm;
        }
    }
}

void VoteLists::sort(VoteFilterKind filter, SortKind order) {
    // Starting again from the reply's order keeps ties from depending on the sort before. It also
    // brings back dropped entries and undoes any lead, so those steps have to be repeated after a
    // sort.
    resetOrder();
    if (filter == All || filter == Upper) return;
    if (listUnitKind == ZazazoEntryUnitKind::Couple) {
        if (order == SortKind::Friendship) sortOrder(shownCouples, couples, CompareCoupleFriendship);
        if (order == SortKind::Login) sortOrder(shownCouples, couples, CompareCoupleLogin);
    } else {
        if (order == SortKind::Friendship) sortOrder(shownUsers, users, CompareUserFriendship);
        if (order == SortKind::Login) sortOrder(shownUsers, users, CompareUserLogin);
    }
}

// The result has two entries in every case, with null for a missing member, so callers may index
// it without a size check. The pointers lead into `users` and dangle once that vector is refilled.
// If two users claim the same part, the first one counts.
std::vector<const ZazazoEntryUserInfo*> VoteLists::membersOf(const ZazazoEntryCoupleInfo& couple) const {
    const ZazazoEntryUserInfo* husband = nullptr;
    const ZazazoEntryUserInfo* wife = nullptr;
    for (const ZazazoEntryUserInfo& user : users) {
        if (user.coupleIdx != couple.coupleIdx) continue;
        if (user.part == PartEnum::Husband && !husband) husband = &user;
        if (user.part == PartEnum::Wife && !wife) wife = &user;
    }
    return {husband, wife};
}

int CompareUserLogin(const ZazazoEntryUserInfo& x, const ZazazoEntryUserInfo& y) {
    const DateTime a = loginOf(x.lastLoginDttm);
    const DateTime b = loginOf(y.lastLoginDttm);
    return a > b ? -1 : a < b ? 1 : 0;
}

int CompareUserFriendship(const ZazazoEntryUserInfo& x, const ZazazoEntryUserInfo& y) {
    return x.friendship > y.friendship ? -1 : x.friendship < y.friendship ? 1 : 0;
}

int CompareCoupleLogin(const ZazazoEntryCoupleInfo& x, const ZazazoEntryCoupleInfo& y) {
    const DateTime a = loginOf(x.lastLoginDttm);
    const DateTime b = loginOf(y.lastLoginDttm);
    return a > b ? -1 : a < b ? 1 : 0;
}

int CompareCoupleFriendship(const ZazazoEntryCoupleInfo& x, const ZazazoEntryCoupleInfo& y) {
    return x.friendship > y.friendship ? -1 : x.friendship < y.friendship ? 1 : 0;
}

void leadBy(std::vector<int>& order, const std::vector<ZazazoEntryUserInfo>& users, int userId) {
    const auto found = std::ranges::find_if(order, [&](int index) { return users.at(index).userId == userId; });
    // Rotating the range that ends at the match shifts the entries before it by one and keeps
    // their order: 4, 2, 7, 1 led by 7 becomes 7, 4, 2, 1. An id that is not found changes
    // nothing.
    if (found != order.end()) std::rotate(order.begin(), found, found + 1);
}

void leadCouple(std::vector<int>& order, const std::vector<ZazazoEntryCoupleInfo>& couples, int coupleIdx,
                VoteFilterKind filter) {
    // Without the test for -1, a player with no couple could be matched to a record that has no
    // index.
    if (filter != All || coupleIdx == -1) return;
    const auto found = std::ranges::find_if(order, [&](int index) { return couples.at(index).coupleIdx == coupleIdx; });
    if (found != order.end()) std::rotate(order.begin(), found, found + 1);
}

void dropLonelyCouples(std::vector<int>& order, const VoteLists& lists) {
    // The records stay and just their indexes leave the order. A `shownCount` taken before this
    // step would be too large for what remains.
    std::erase_if(order, [&](int index) {
        const ZazazoEntryCoupleInfo& couple = lists.couples.at(index);
        if (couple.coupleIdx == -1) return true;
        const auto members = lists.membersOf(couple);
        return !members[0] && !members[1];
    });
}

// With 19 singles under `Voted`, page 2 starts at 16 and holds 3 cards. The start is capped at
// `shownCount`, so a page past the end gives an empty window and not a negative count.
CardWindow cardWindow(const VoteLists& lists, VoteFilterKind filter, int shownCount) {
    const bool paged = filter == Voted || filter == Upper || filter == Friend;
    if (lists.listUnitKind == ZazazoEntryUnitKind::Couple) {
        if (!paged) return {0, shownCount};
        const int start = std::min(lists.page * CONTEST_COUPLE_LIST_MAX, shownCount);
        return {start, std::min(CONTEST_COUPLE_LIST_MAX, shownCount - start)};
    }
    // For voters `page` counts the reply's own pages, so it is no offset into the records here.
    if (lists.isMascot() || filter == Mypage || filter == Voter) return {0, shownCount};
    // The whole list is one page under All.
    const int start = filter == All ? 0 : std::min(lists.page * CONTEST_USER_LIST_MAX, shownCount);
    return {start, std::min(CONTEST_USER_LIST_MAX, shownCount - start)};
}

// Vote and recover exclude each other, as one needs a ticket and the other needs none left. The
// player's own card loses both but may keep the serious button. Among voters, a person who has not
// entered gets none of the three.
CardButtons singleCardButtons(const CardContext& context, const ZazazoEntryUserInfo& user, bool own) {
    const bool voters = context.filter == Voter;
    const bool open = context.voteOpen;
    CardButtons buttons;
    buttons.vote = open && !own && context.ticketNum >= 1 && !(voters && (context.coupleContest || !user.entry));
    buttons.serious =
        open && context.seriousOffered && !context.mascot && !(voters && (context.coupleContest || !user.entry));
    buttons.recover = open && !own && context.ticketNum <= 0 && !(voters && !user.entry);
    buttons.noEntry = open && !user.entry && !(voters && context.coupleContest);
    buttons.count = !(voters && !context.coupleContest && !user.entry);
    return buttons;
}

// There is no rule for voters here, because `readVoters` makes their list one of singles.
CardButtons coupleCardButtons(const CardContext& context, bool own) {
    const bool open = context.voteOpen;
    return {.vote = open && !own && context.ticketNum >= 1,
            .serious = open && context.seriousOffered,
            .recover = open && !own && context.ticketNum <= 0,
            .noEntry = false,
            .count = true};
}

// 12000000 shows as 9999999 and -5 as 0; the record keeps its real score.
int shownScore(int score) {
    return std::clamp(score, 0, YELL_SHOW_UPPER_LIMIT_CONTEST);
}

} // namespace grelo
