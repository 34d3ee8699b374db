#pragma once

#include <string>
#include <vector>

#include "game/data/records/friends.h"

namespace grelo {

/// The four filters of the friend list, by their index in `m_friendSortCateAKind`.
enum class FriendFilterKind { Men, Women, Single, Married };
/// The sort keys of `m_friendSortCateBKind`; -1 keeps the server's order.
enum class FriendSortKey { None = -1, LastLogin, Friendship, FriendEntry, FarmLevel, MarriageLevel };

/// Removes every entry that fails one of the chosen filters.
void FriendFilter(std::vector<FriendUser>& list, const std::vector<bool>& chosen);
/// Orders by the key, or by new board replies while `boardSort` is on.
void FriendSort(std::vector<FriendUser>& list, int key, bool boardSort);

/// Negative when `x` goes first.
int CompareLastLogin(const FriendUser& x, const FriendUser& y);
int CompareFriendship(const FriendUser& x, const FriendUser& y);
int CompareFriendEntry(const FriendUser& x, const FriendUser& y);
int CompareFarmLevel(const FriendUser& x, const FriendUser& y);
int CompareMarriageLevel(const FriendUser& x, const FriendUser& y);
int CompareBoard(const FriendUser& x, const FriendUser& y);

/// The sort label of the list: the chosen filters, then the key.
std::string sortDescription(const std::vector<bool>& chosen, int key);
std::string filterName(int index);
std::string sortKeyName(int key);

} // namespace grelo
