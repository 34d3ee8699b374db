#include "game/friends/list/friend_list.h"

#include "game/friends/friend_base.h"

namespace grelo {

FriendList::FriendList(FriendBase& base) : parentBase(base) {}

void FriendList::InitView(const View& view) {
    view.picture("title", "friend_list_title").at(0.5f, 0.9458f);
}

} // namespace grelo
