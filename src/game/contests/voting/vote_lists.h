#pragma once

#include <optional>
#include <vector>

#include "engine/io/json.h"
#include "game/data/records/contests.h"
#include "game/data/screen_kinds.h"

namespace grelo {

/// The list on show; sent as "disp", except for the voters, who have a command of their own.
enum class VoteFilterKind { All = 0, Voted = 1, Upper = 2, Friend = 3, Mypage = 4, Voter = 99999 };

inline constexpr int CONTEST_USER_LIST_MAX = 8;
inline constexpr int CONTEST_COUPLE_LIST_MAX = 4;
inline constexpr int YELL_SHOW_UPPER_LIMIT_CONTEST = 9999999;
inline constexpr int kMascotContestType = 3;

/// The entrants, couples or voters of the voting screen. It owns every record as the last reply gave it; the order on
/// show is a list of indexes into them, so that a vote's score and limit, or a purchase's limit reset, stay with the
/// record through every re-sort.
class VoteLists {
public:
    /// "contest.get_entrant". A search reply keeps the offer, the sense and the mascot status of the last list.
    void readEntrants(const Json& reply, bool search, int playerId, int playerCoupleIdx);
    void readVoters(const Json& reply);
    /// Any failed list reply leaves the lists empty and no tickets.
    void clearForReply();

    /// The order on show: the reply's for `All` and `Upper`, else by `sort`.
    void sort(VoteFilterKind filter, SortKind sort);

    /// The partner found in the last entrant reply, if any.
    std::optional<int> partnerId;

    ZazazoInfo zazazoInfo;
    std::vector<ZazazoEntryUserInfo> users;
    std::vector<ZazazoEntryCoupleInfo> couples;
    /// Indexes into `users` and `couples`, in the order on show.
    std::vector<int> shownUsers;
    std::vector<int> shownCouples;

    SeriousYellInfo seriousYellInfo;
    int ticketNum = 0;
    int ticketPrice = 0;
    bool isEntry = false;
    int atrNum = 0;
    int user_status = 0;
    ZazazoEntryUnitKind listUnitKind = ZazazoEntryUnitKind::Single;
    int page = 0;
    int total_pages = 0;

    bool isMascot() const { return zazazoInfo.type == kMascotContestType; }
    bool isCoupleContest() const { return zazazoInfo.entryUnit == ZazazoEntryUnitKind::Couple; }
    bool seriousOffered() const { return seriousYellInfo.score > 0 && seriousYellInfo.price > 0; }
    /// The members of a couple, the husband first; either may be missing.
    std::vector<const ZazazoEntryUserInfo*> membersOf(const ZazazoEntryCoupleInfo& couple) const;

private:
    void setCoupleEntryData();
    void resetOrder();
};

/// -1 when `x` comes first, 1 when `y` does, 0 when they tie: the later login, or the greater friendship, first.
int CompareUserLogin(const ZazazoEntryUserInfo& x, const ZazazoEntryUserInfo& y);
int CompareUserFriendship(const ZazazoEntryUserInfo& x, const ZazazoEntryUserInfo& y);
int CompareCoupleLogin(const ZazazoEntryCoupleInfo& x, const ZazazoEntryCoupleInfo& y);
int CompareCoupleFriendship(const ZazazoEntryCoupleInfo& x, const ZazazoEntryCoupleInfo& y);

/// Moves the first entry of `order` whose record has that id to the front.
void leadBy(std::vector<int>& order, const std::vector<ZazazoEntryUserInfo>& users, int userId);
/// Only the list of all entrants puts the player's couple first; the other lists keep their order.
void leadCouple(std::vector<int>& order, const std::vector<ZazazoEntryCoupleInfo>& couples, int coupleIdx,
                VoteFilterKind filter);
/// Drops couples that have no listed husband or wife, and those without an index.
void dropLonelyCouples(std::vector<int>& order, const VoteLists& lists);

/// The positions in the order on show that become cards.
struct CardWindow {
    int start = 0;
    int count = 0;
};
CardWindow cardWindow(const VoteLists& lists, VoteFilterKind filter, int shownCount);

/// What one card shows, besides its entrant.
struct CardButtons {
    bool vote = false;
    bool serious = false;
    bool recover = false;
    bool noEntry = false;
    bool count = true;
};

struct CardContext {
    VoteFilterKind filter = VoteFilterKind::All;
    bool coupleContest = false;
    bool mascot = false;
    bool voteOpen = false;
    bool seriousOffered = false;
    int ticketNum = 0;
};

/// A single card: an entrant, or a voter, who may not have entered.
CardButtons singleCardButtons(const CardContext& context, const ZazazoEntryUserInfo& user, bool own);
CardButtons coupleCardButtons(const CardContext& context, bool own);

/// The count a card shows.
int shownScore(int score);

} // namespace grelo
