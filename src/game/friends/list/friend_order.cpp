/*
 * Narrows and orders a vector of friends in place, and builds the label text that names the
 * choice. Filters are applied one after another, so an entry stays only if it passes all the
 * chosen ones. Sorting goes through one comparison picked from the key or the board flag, run over
 * pointers to the entries, which are then moved into their new order. Comparisons return a
 * negative number when the first argument goes first, and the label functions take the same filter
 * indexes and key numbers as the filter and the sort.
 */
#include "game/friends/list/friend_order.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"

namespace grelo {
namespace {

// Text keys in the order of `FriendFilterKind`; the array's size also bounds the loops over the
// filters.
constexpr std::array filterKeys{"FriendList#150", "FriendList#151", "FriendList#152", "FriendList#153"};

// A negative `couple_idx` counts as single, so 0 is already a married entry. A number outside the
// four kinds lets everybody pass.
bool passes(const FriendUser& user, int filter) {
    switch (FriendFilterKind(filter)) {
    case FriendFilterKind::Men: return user.sex == SexEnum::Man;
    case FriendFilterKind::Women: return user.sex == SexEnum::Woman;
    case FriendFilterKind::Single: return user.couple_idx < 0;
    case FriendFilterKind::Married: return user.couple_idx >= 0;
    }
    return true;
}

// Turns "larger first" into a sign: 5 against 3 gives -1, 3 against 5 gives 1, and equal values
// give 0.
template <class T>
int higherFirst(T x, T y) {
    return x > y ? -1 : x < y ? 1 : 0;
}

/// An unreadable time sorts as the empty one.
DateTime timeOf(const std::string& text) {
    try {
        return CommonFunc::setDateTime(text);
    } catch (const Fault&) {
        return CommonFunc::setDateTime("");
    }
}

/// An entry with the time it is sorted by, read once.
struct Keyed {
    // Points into the list being sorted, so that list must not grow, shrink or be reordered while
    // these exist.
    FriendUser* user;
    DateTime time;
};

} // namespace

void FriendFilter(std::vector<FriendUser>& list, const std::vector<bool>& chosen) {
    for (int filter = 0; filter < static_cast<int>(filterKeys.size()); ++filter) {
        // A `chosen` shorter than four is allowed; the missing places count as not chosen.
        if (filter >= std::ssize(chosen) || !chosen[filter]) continue;
        std::erase_if(list, [filter](const FriendUser& user) { return !passes(user, filter); });
    }
}

void FriendSort(std::vector<FriendUser>& list, int key, bool boardSort) {
    // Reading a time is slow and a sort compares each entry many times, so each is read once. The order is the one
    // the comparisons on the entries themselves gave, since the sort sees the same answers.
    int (*compare)(const Keyed&, const Keyed&) = nullptr;
    // The time field to read, last login unless the key picks another; the board order needs this
    // default for its final tie-break.
    const std::string FriendUser::*time = &FriendUser::last_login_dttm;
    bool timed = true;
    if (boardSort) {
        compare = [](const Keyed& x, const Keyed& y) {
            // A zero means a tie and falls through to the next criterion. With 2 new replies
            // against 0 the first line decides; with 2 against 2 `new_idx` does, and then the last
            // login. `CompareBoard` holds the same chain and must stay in step.
            if (const int replies = higherFirst(x.user->new_reply, y.user->new_reply)) return replies;
            if (const int latest = higherFirst(x.user->new_idx, y.user->new_idx)) return latest;
            return higherFirst(x.time, y.time);
        };
    } else {
        switch (FriendSortKey(key)) {
        case FriendSortKey::LastLogin:
            compare = [](const Keyed& x, const Keyed& y) { return higherFirst(x.time, y.time); };
            break;
        case FriendSortKey::FriendEntry:
            time = &FriendUser::friend_dttm;
            compare = [](const Keyed& x, const Keyed& y) { return -higherFirst(x.time, y.time); };
            break;
        case FriendSortKey::Friendship:
            timed = false;
            compare = [](const Keyed& x, const Keyed& y) { return CompareFriendship(*x.user, *y.user); };
            break;
        case FriendSortKey::FarmLevel:
            timed = false;
            compare = [](const Keyed& x, const Keyed& y) { return CompareFarmLevel(*x.user, *y.user); };
            break;
        case FriendSortKey::MarriageLevel:
            timed = false;
            compare = [](const Keyed& x, const Keyed& y) { return CompareMarriageLevel(*x.user, *y.user); };
            break;
        // `None` and unknown keys leave before anything is touched, so the list keeps the order it
        // came in.
        default: return;
        }
    }
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    // Keys that don't compare times get a default `DateTime`, which their comparisons never look
    // at.
    for (FriendUser& user : list) keyed.push_back({&user, timed ? timeOf(user.*time) : DateTime{}});
    // Entries that compare equal have no promised order among themselves, as this sort isn't
    // stable.
    std::ranges::sort(keyed, [compare](const Keyed& x, const Keyed& y) { return compare(x, y) < 0; });
    std::vector<FriendUser> sorted;
    sorted.reserve(list.size());
    // The entries move only after the sort has ended, since the comparisons read them through the
    // pointers.
    for (const Keyed& each : keyed) sorted.push_back(std::move(*each.user));
    list = std::move(sorted);
}

int CompareLastLogin(const FriendUser& x, const FriendUser& y) {
    return higherFirst(timeOf(x.last_login_dttm), timeOf(y.last_login_dttm));
}

int CompareFriendship(const FriendUser& x, const FriendUser& y) {
    return higherFirst(x.friendship, y.friendship);
}

// The one key on which the smaller value goes first: the oldest friends.
int CompareFriendEntry(const FriendUser& x, const FriendUser& y) {
    return -higherFirst(timeOf(x.friend_dttm), timeOf(y.friend_dttm));
}

int CompareFarmLevel(const FriendUser& x, const FriendUser& y) {
    return higherFirst(x.level, y.level);
}

int CompareMarriageLevel(const FriendUser& x, const FriendUser& y) {
    return higherFirst(x.klevel, y.klevel);
}

int CompareBoard(const FriendUser& x, const FriendUser& y) {
    if (const int replies = higherFirst(x.new_reply, y.new_reply)) return replies;
    if (const int latest = higherFirst(x.new_idx, y.new_idx)) return latest;
    return CompareLastLogin(x, y);
}

// `at` throws for an index outside 0 to 3.
std::string filterName(int index) {
    return T::_(filterKeys.at(index));
}

std::string sortKeyName(int key) {
    switch (FriendSortKey(key)) {
    case FriendSortKey::LastLogin: return T::_("FriendList#158");
    case FriendSortKey::Friendship: return T::_("FriendList#159", AppDefine::FRIENDSHIP_NAME());
    case FriendSortKey::FriendEntry: return T::_("FriendList#160");
    case FriendSortKey::FarmLevel: return T::_("FriendList#161");
    case FriendSortKey::MarriageLevel: return T::_("FriendList#162");
    default: return {};
    }
}

// With filters 0 and 2 chosen and key 0, the text is name 0, the filter separator, name 2, the key
// separator, and the name of key 0. An empty key name, as for -1, drops the key and its separator.
std::string sortDescription(const std::vector<bool>& chosen, int key) {
    std::string text;
    for (int filter = 0; filter < std::min<int>(std::ssize(chosen), filterKeys.size()); ++filter) {
        if (!chosen[filter]) continue;
        if (!text.empty()) text += T::_("FriendList#1043");
        text += filterName(filter);
    }
    if (const std::string name = sortKeyName(key); !name.empty()) {
        if (!text.empty()) text += T::_("FriendList#1050");
        text += name;
    }
    return text;
}

} // namespace grelo
