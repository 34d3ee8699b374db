#include "game/friends/list/friend_order.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"

namespace grelo {
namespace {

constexpr std::array filterKeys{"FriendList#150", "FriendList#151", "FriendList#152", "FriendList#153"};

bool passes(const FriendUser& user, int filter) {
    switch (FriendFilterKind(filter)) {
    case FriendFilterKind::Men: return user.sex == SexEnum::Man;
    case FriendFilterKind::Women: return user.sex == SexEnum::Woman;
    case FriendFilterKind::Single: return user.couple_idx < 0;
    case FriendFilterKind::Married: return user.couple_idx >= 0;
    }
    return true;
}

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

} // namespace

void FriendFilter(std::vector<FriendUser>& list, const std::vector<bool>& chosen) {
    for (int filter = 0; filter < static_cast<int>(filterKeys.size()); ++filter) {
        if (filter >= std::ssize(chosen) || !chosen[filter]) continue;
        std::erase_if(list, [filter](const FriendUser& user) { return !passes(user, filter); });
    }
}

void FriendSort(std::vector<FriendUser>& list, int key, bool boardSort) {
    int (*compare)(const FriendUser&, const FriendUser&) = nullptr;
    if (boardSort) {
        compare = CompareBoard;
    } else {
        switch (FriendSortKey(key)) {
        case FriendSortKey::LastLogin: compare = CompareLastLogin; break;
        case FriendSortKey::Friendship: compare = CompareFriendship; break;
        case FriendSortKey::FriendEntry: compare = CompareFriendEntry; break;
        case FriendSortKey::FarmLevel: compare = CompareFarmLevel; break;
        case FriendSortKey::MarriageLevel: compare = CompareMarriageLevel; break;
        default: return;
        }
    }
    std::ranges::sort(list, [compare](const FriendUser& x, const FriendUser& y) { return compare(x, y) < 0; });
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
