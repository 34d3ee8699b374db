#include "game/friends/list/friend_list.h"

#include "game/friends/friend_base.h"

namespace grelo {

FriendList::FriendList(FriendBase& base) : parentBase(base) {}

void FriendList::InitView(const View& view) {
    view.picture("title", "friend_list_title").at(0.5f, 0.9458f);
    // The ways to the search, the request lists and the proposals.
    auto& search = view.button("searchBtn", "button_258", bind([this] { parentBase.showPage(FriendKind::Search); }))
                       .at(0.02f, 0.97f, Anchor::UpperLeft)
                       .sound("tap");
    auto& requests =
        view.button("applyReplyBtn", "button_263", bind([this] { parentBase.showPage(FriendKind::ApplyConfirm); }))
            .rightOf(search)
            .sound("tap");
    view.button("proposeBtn", "tab_067_0", bind([this] { parentBase.showPage(FriendKind::ProposeList); }))
        .rightOf(requests)
        .sound("tap");
}

} // namespace grelo
